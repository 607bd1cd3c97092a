# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSCDOC=... -DSOURCE=page.1.scd -DROFF=page.1 -DEPOCH=seconds -P ScdocToMan.cmake
# Turns one scdoc page into roff (ROFF) and its gzip -9n copy (ROFF.gz), the
# form Debian installs. EPOCH dates the page, so the output depends on the
# source alone.
foreach(_var SCDOC SOURCE ROFF EPOCH)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "ScdocToMan.cmake needs -D${_var}=...")
  endif()
endforeach()
get_filename_component(_dir ${ROFF} DIRECTORY)
file(MAKE_DIRECTORY ${_dir})
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${ROFF}.tmp
                RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  file(REMOVE ${ROFF}.tmp)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}: ${_err}")
endif()
file(RENAME ${ROFF}.tmp ${ROFF})
set(IN ${ROFF})
set(OUT ${ROFF}.gz)
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
