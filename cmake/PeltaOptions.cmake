# One interface target carries the language standard, the warnings and the Qt strictness switches;
# every target of the suite links it.
add_library(pelta_options INTERFACE)
target_compile_features(pelta_options INTERFACE cxx_std_20)
target_compile_options(pelta_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wno-missing-field-initializers)
target_compile_definitions(pelta_options INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING
  QT_NO_FOREACH QT_DISABLE_DEPRECATED_UP_TO=0x060000)
if(PELTA_WERROR)
  target_compile_options(pelta_options INTERFACE -Werror)
endif()
if(PELTA_SANITIZE)
  target_compile_options(pelta_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(pelta_options INTERFACE -fsanitize=address,undefined)
endif()
if(PELTA_TSAN)
  if(PELTA_SANITIZE)
    message(FATAL_ERROR "PELTA_TSAN and PELTA_SANITIZE cannot be combined: build them in two folders")
  endif()
  target_compile_options(pelta_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(pelta_options INTERFACE -fsanitize=thread)
endif()

# PELTA_COMPONENTS limits a build to some folders (e.g. "store;schema" builds store/, schema/, tests/store/,
# tests/schema/ …); empty builds everything. practice/ is always built: engine, app and dbtool stand on it.
set(PELTA_COMPONENTS "" CACHE STRING "Build only these component folders (empty: all)")
function(pelta_wanted dir out)
  get_filename_component(base ${dir} NAME)
  if(NOT PELTA_COMPONENTS OR base IN_LIST PELTA_COMPONENTS OR base MATCHES "^(tests|bench|drivers|tools|support|practice)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Adds each listed folder that holds a CMakeLists.txt.
function(pelta_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    pelta_wanted(${dir} wanted)
    if(wanted AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every immediate sub-folder that holds a CMakeLists.txt (tests/, bench/, drivers/).
function(pelta_add_all_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(dir IN LISTS children)
    pelta_wanted(${dir} wanted)
    if(wanted AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# pelta_add_qtest(NAME sources... LIBS libs... [WIDGETS] [LABELS labels...])
# A Qt Test program run by CTest; windowed tests run on the offscreen platform.
function(pelta_add_qtest name)
  cmake_parse_arguments(T "WIDGETS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE pelta_options Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen;PELTA_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/PeltaPrecompiled.cmake)
