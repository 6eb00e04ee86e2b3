# sorvane_library(NAME DIRS... LIBS ...): a static library from every .cpp under the given folders.
function(sorvane_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(e ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sorvane_app_library(NAME DIR [EXCLUDE regex...] FOLDERS deps... [HEADERS x/y.h...] LIBS ...): the library of
# one application folder, globbed, with the application folders it may include (FOLDERS: their libraries are
# linked too) and single headers of others (HEADERS: their library goes in LIBS). A build step checks the folder's
# includes against them, so that an include cycle fails the build.
set(SORVANE_APP_FOLDERS app uikit home numberlibrary tabs)
function(sorvane_app_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;FOLDERS;HEADERS;LIBS" ${ARGN})
  set(deps)
  foreach(f ${ARG_FOLDERS})
    list(APPEND deps sorvane_${f})
  endforeach()
  sorvane_library(${name} DIRS ${dir} EXCLUDE ${ARG_EXCLUDE} LIBS ${deps} ${ARG_LIBS})
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_SOURCE_DIR}/${dir} -DNAME=${dir}
      "-DFOLDERS=${SORVANE_APP_FOLDERS}" "-DALLOWED=${ARG_FOLDERS}" "-DHEADERS=${ARG_HEADERS}" -DSTAMP=${stamp}
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${dir}/"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

# sorvane_test(NAME DIR [RUNTIME] LIBS ...): one GoogleTest executable from every .cpp under tests/DIR. RUNTIME:
# the program runs views, so the runtime is started before the tests (tests/support/RuntimeSetUp.cpp).
function(sorvane_test name dir)
  cmake_parse_arguments(ARG "RUNTIME" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(ARG_RUNTIME)
    list(APPEND srcs ${CMAKE_SOURCE_DIR}/tests/support/RuntimeSetUp.cpp)
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Test sources compile unoptimised and with a shared precompiled header: most of their build time is in the
  # GoogleTest and Qt headers, and the code under test keeps the project's optimisation.
  target_compile_options(${name} PRIVATE -O0 -g0)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QString> <QStringList> <memory>
    <optional> <vector> <functional>)
  target_compile_definitions(${name} PRIVATE
    SORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SORVANE_BUNDLE_DIR="${SORVANE_BUNDLE_DIR}"
    SORVANE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
