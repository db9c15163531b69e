# SPDX-License-Identifier: GPL-3.0-or-later
# write_edition(COURSE VERSION): writes COURSE/edition, one line that names
# the course under COURSE/data by the project's version and a digest of every
# file's name and content. The launcher compares it with the pupil's copy to
# learn whether a newer demo course has been installed.
function(write_edition course version)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${course} ${course}/data/*)
  list(SORT files)
  set(listing "")
  foreach(file IN LISTS files)
    file(SHA256 ${course}/${file} digest)
    string(APPEND listing "${file} ${digest}\n")
  endforeach()
  string(SHA256 digest "${listing}")
  file(WRITE ${course}/edition "Velmora ${version} demo course ${digest}\n")
endfunction()
