# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -D SOURCE=<source tree> -P licences.cmake: every source file names its
# licence on its first line (after the #! line of a script): the program's
# C++ and C files, CMake files and shell scripts GPL-3.0-or-later, the demo
# course's source files CC-BY-SA-4.0 (but hint.txt, which is read as it is).
cmake_policy(SET CMP0054 NEW)
# Links are not followed and the build folders are not entered: the Windows
# build keeps a wine prefix there whose drive Z: links to the root of the
# file system.
cmake_policy(SET CMP0009 NEW)
set(patterns *.cpp *.h *.c CMakeLists.txt *.cmake *.sh)
list(TRANSFORM patterns PREPEND ${SOURCE}/ OUTPUT_VARIABLE top_patterns)
file(GLOB GPL-3.0-or-later RELATIVE ${SOURCE} ${top_patterns})
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
list(FILTER folders EXCLUDE REGEX "^(build.*|\\..*)$")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE}/${folder} AND NOT IS_SYMLINK ${SOURCE}/${folder})
    list(TRANSFORM patterns PREPEND ${SOURCE}/${folder}/ OUTPUT_VARIABLE folder_patterns)
    file(GLOB_RECURSE found RELATIVE ${SOURCE} ${folder_patterns})
    list(APPEND GPL-3.0-or-later ${found})
  endif()
endforeach()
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
