# The program's folders are layers, each resting only on those below it:
#   app/common  the dialogs, checks and file steps every screen uses, and the
#               IRS value rules; it includes no other folder of app/.
#   app/state   the state the screens share (the open databases, the menus,
#               the start-up's folders); it includes app/common only.
#   the feature folders (employers, employees, output, import, admin)
#               include app/common, app/state and one another, never app/shell.
#   app/shell   the main window, its commands and the start-up: the top.
# library/ and platform/ lie below the program and include nothing of app/.
# An include against that order fails here.
#   cmake -DROOT=<source folder> -P layering.cmake
cmake_minimum_required(VERSION 3.25)

# <folder> and the folders of app/ its files may not include.
set(features employers employees output import admin)
set(refused_common state ${features} shell)
set(refused_state ${features} shell)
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

# Below the program: no include of app/ at all.
file(GLOB_RECURSE sources "${ROOT}/library/*.h" "${ROOT}/library/*.cpp" "${ROOT}/platform/*.h"
     "${ROOT}/platform/*.cpp")
foreach(source ${sources})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
  foreach(line ${includes})
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    string(STRIP "${line}" line)
    list(APPEND faults "${shown}: ${line}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the folder layers:\n  ${text}")
endif()
message(STATUS "The folder layers hold")
