# The program's folders are layers. app/shell (the main window, its commands
# and the start-up) is the top: it opens the feature folders, which rest on
# app/common and on the state every screen shares in app/state. An include
# against that order fails here.
#   cmake -DROOT=<source folder> -P layering.cmake
cmake_minimum_required(VERSION 3.25)

# <folder> and the folders its files may not include.
set(features employers employees output import admin)
set(refused_common shell)
set(refused_state shell ${features})
foreach(feature ${features})
  set(refused_${feature} shell)
endforeach()

set(faults "")
foreach(folder common state ${features})
  file(GLOB_RECURSE sources "${ROOT}/app/${folder}/*.h" "${ROOT}/app/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<]app/([^/]+)/.*$" "\\1" target "${line}")
      if(target IN_LIST refused_${folder})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND faults "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the folder layers:\n  ${text}")
endif()
message(STATUS "The folder layers hold")
