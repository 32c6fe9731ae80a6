# Precompiled Qt headers for every C++ target of the suite.
#
# Most units spend the larger part of their compile time reading the same Qt headers (a windowed test reads
# QtWidgets whole).  Once every folder has been read, each target that links pelta_options is given
# the precompiled header of its family, shared by all the targets of that family (REUSE_FROM), so a header
# family is compiled once per build instead of once per unit.
#
# A family is what the compiler checks before it uses a precompiled header: executables (-fPIE) or libraries
# (-fPIC), and the Qt modules the target links (QtCore, QtGui or QtWidgets), since their switches (QT_GUI_LIB,
# QT_WIDGETS_LIB …) choose what the Qt headers hold.  The other flags come from pelta_options, which every member
# links.  QtTest stays out: Qt's test module defines each test program's own source and build folders on the
# command line (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR), and the compiler refuses a precompiled header made
# with other values; a test reads QtTest itself.  With PELTA_WERROR a header that the compiler would refuse
# (-Winvalid-pch) stops the build instead of being read again silently.
#
# A target that must compile without it says so: set_target_properties(x PROPERTIES PELTA_PCH OFF).
# PELTA_PCH=OFF turns it off (to measure, or to find a unit that forgets one of its own includes).
option(PELTA_PCH "Precompile the Qt headers, one precompiled header per family of targets" ON)

# Qt libraries that decide a target's family, by what the target links, directly or through its libraries.
function(_pelta_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    # Only what a target's units see counts: a static library's private libraries ($<LINK_ONLY:…>) are
    # linked into its users but give them no compile switches.
    if(item MATCHES "^\\$<" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
      if(item IN_LIST seen)
        continue()
      endif()
    endif()
    list(APPEND seen ${item})
    set(links "")
    # The target's own libraries, then only what each of them passes on to its users.
    if(item STREQUAL target)
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    list(APPEND queue ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Every target defined under a folder, its sub-folders included.
function(_pelta_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _pelta_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target that holds a family's precompiled header, made when a first member asks for it.
function(_pelta_family_target kind level out)
  set(name pelta_pch_${kind}_${level})
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only to make the precompiled header of ${name}.\n")
    add_library(${name} OBJECT ${source})
    set(qt Qt6::Core)
    set(headers <QtCore/QtCore>)
    if(level STREQUAL "gui" OR level STREQUAL "widgets")
      list(APPEND qt Qt6::Gui)
      list(APPEND headers <QtGui/QtGui>)
    endif()
    if(level STREQUAL "widgets")
      list(APPEND qt Qt6::Widgets)
      list(APPEND headers <QtWidgets/QtWidgets>)
    endif()
    target_link_libraries(${name} PRIVATE pelta_options ${qt})
    if(kind STREQUAL "exe")
      # Compiled as the executables' units are (-fPIE), not as a library's.
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${name} PRIVATE -fPIE)
    endif()
    target_precompile_headers(${name} PRIVATE
      <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <string> <utility> <vector>
      ${headers})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(pelta_precompile_all_targets)
  if(NOT PELTA_PCH)
    return()
  endif()
  _pelta_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^pelta_pch_")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(sources ${target} SOURCES)
    get_target_property(wanted ${target} PELTA_PCH)
    if(own OR reused OR (NOT wanted STREQUAL "wanted-NOTFOUND" AND NOT wanted) OR NOT direct
       OR NOT "pelta_options" IN_LIST direct OR NOT sources MATCHES "\\.cpp(;|$)")
      continue()
    endif()
    _pelta_link_closure(${target} closure)
    if("Qt6::Widgets" IN_LIST closure)
      set(level widgets)
    elseif("Qt6::Gui" IN_LIST closure)
      set(level gui)
    elseif("Qt6::Core" IN_LIST closure)
      set(level core)
    else()
      continue()
    endif()
    set(kind lib)
    if(type STREQUAL "EXECUTABLE")
      set(kind exe)
    endif()
    _pelta_family_target(${kind} ${level} family)
    target_precompile_headers(${target} REUSE_FROM ${family})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc AND kind STREQUAL "exe")
      # A test program's moc output is included by its own source: the unit that gathers the others is
      # empty, and loading the header would cost more than compiling it.
      get_target_property(bin ${target} BINARY_DIR)
      set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pelta_precompile_all_targets)
