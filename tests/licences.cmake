# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -D SOURCE=<source tree> -P licences.cmake: every source file names its
# licence on its first line (after the #! line of a script): the program's
# C++ and C files, CMake files and shell scripts GPL-3.0-or-later, the demo
# course's source files CC-BY-SA-4.0 (but hint.txt, which is read as it is).
cmake_policy(SET CMP0054 NEW)
file(GLOB_RECURSE GPL-3.0-or-later RELATIVE ${SOURCE}
  ${SOURCE}/*.cpp ${SOURCE}/*.h ${SOURCE}/*.c ${SOURCE}/CMakeLists.txt ${SOURCE}/*.cmake ${SOURCE}/*.sh)
list(FILTER GPL-3.0-or-later EXCLUDE REGEX "^(build[^/]*|\\.git)/")
file(GLOB CC-BY-SA-4.0 RELATIVE ${SOURCE} ${SOURCE}/course/source/*.txt)
list(REMOVE_ITEM CC-BY-SA-4.0 course/source/hint.txt)

set(unnamed "")
# Each list of files is named after their licence.
foreach(licence IN ITEMS GPL-3.0-or-later CC-BY-SA-4.0)
  foreach(path IN LISTS ${licence})
    file(STRINGS ${SOURCE}/${path} lines LIMIT_COUNT 2)
    list(GET lines 0 line)
    if(line MATCHES "^#!")
      list(GET lines 1 line)
    endif()
    if(NOT line MATCHES "^(//|#) SPDX-License-Identifier: ${licence}$")
      string(APPEND unnamed "\n  ${path}")
    endif()
  endforeach()
endforeach()
if(unnamed)
  message(FATAL_ERROR "These files do not name their licence on their first line:${unnamed}")
endif()
