# cmake -DDIR=<folder> -DNAME=<folder name> -DFOLDERS=<a;b;..> -DALLOWED=<a;b;..> -DHEADERS=<x/y.h;..>
#       -DSTAMP=<file> -P CheckIncludes.cmake
# Fails when a file under DIR includes a header of one of the application's FOLDERS that is not in ALLOWED (the
# folder's declared dependencies) nor one of the single HEADERS it may use, so that an include cycle between the
# application's folders fails the build.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files ${DIR}/*.h ${DIR}/*.cpp)
set(bad)
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX REPLACE "/.*$" "" folder "${header}")
    if(NOT folder STREQUAL NAME AND folder IN_LIST FOLDERS AND NOT folder IN_LIST ALLOWED
       AND NOT header IN_LIST HEADERS)
      list(APPEND bad "${f}: includes ${folder}/, which ${NAME}/ does not depend on")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" message)
  message(FATAL_ERROR "${message}\n(the layering is in platform/README.md)")
endif()
file(TOUCH ${STAMP})
