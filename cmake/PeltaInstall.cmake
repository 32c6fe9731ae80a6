# Install rules and the Debian package. Programs go to the binary folder; the suite's own shared libraries
# (the engine, the multiplexer library and its window plugin, the simulated board driver) go to a private
# library folder that the programs and the engine find through their run path; translations, the menu
# entries, the icons and the AppStream metadata go under share/.
#
# Included last by the top-level CMakeLists, once every target exists: a target that a partial build does not
# make (PELTA_COMPONENTS, PELTA_WITH_WIDGETS=OFF) is left out.
include(GNUInstallDirs)

set(pelta_programs pelta99 basetool pbinfo pbrender pbcouple pbreport peltalink forceplate-sim)
set(pelta_libraries peltabox sensolink sensolink_ui platestub)

foreach(program IN LISTS pelta_programs)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endif()
endforeach()
foreach(library IN LISTS pelta_libraries)
  if(TARGET ${library})
    # Loaded by file name (dlopen) or linked by the programs: the plain .so name, no development links.
    install(TARGETS ${library} LIBRARY DESTINATION ${PELTA_INSTALL_PRIVATE_LIBDIR} NAMELINK_SKIP COMPONENT programs)
  endif()
endforeach()

# The programs with what they load while running (drivers, the window plugin, translations), without the tests and
# benchmarks: what scripts/run builds to start the practice program.
add_custom_target(pelta_programs)
foreach(target IN LISTS pelta_programs pelta_libraries ITEMS peltabox_translations pelta99_translations
                                                              basetool_translations)
  if(TARGET ${target})
    add_dependencies(pelta_programs ${target})
  endif()
endforeach()

if(PELTA_WITH_WIDGETS)
  set(desktop ${PROJECT_SOURCE_DIR}/packaging)
  install(FILES ${desktop}/fr.pelta.pelta99.desktop ${desktop}/fr.pelta.basetool.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
  install(FILES ${desktop}/icons/fr.pelta.pelta99.svg ${desktop}/icons/fr.pelta.basetool.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT programs)
  install(FILES ${desktop}/fr.pelta.pelta99.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT programs)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
# Debian wants the changelog compressed with gzip -9n (no name, no time stamp: the same bytes every build).
find_program(PELTA_GZIP gzip)
if(PELTA_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${PELTA_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(pelta_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
endif()

# The Debian package (scripts/package): dependencies computed from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelta)
set(CPACK_PACKAGE_VENDOR "Pelta")
set(CPACK_PACKAGE_CONTACT "Pelta maintainers <maintainers@pelta.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "foot-pressure and posture measurement for podiatry practices")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelta keeps the practice's patients, examinations and measurements,\n\
records the patient standing, walking and swaying on a pressure platform\n\
and a force platform, and analyses the recordings: pressure maps, peak\n\
and mean pressures, centre-of-pressure traces, foot axes, walking steps\n\
and stabilometry. Without a platform it runs on simulated devices.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries are found through the programs' run path, not through the system's library folders.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/muxlib ${CMAKE_BINARY_DIR}/engine/peltabox
                                                ${CMAKE_BINARY_DIR}/drivers/platestub)
# The SQL drivers are Qt plugins that no binary links: named by hand. Xvfb-free start needs nothing more.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelta.invalid/")
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
