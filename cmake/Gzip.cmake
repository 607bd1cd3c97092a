# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DIN=file -DOUT=file.gz -P Gzip.cmake: gzip -9n, the form Debian
# wants for documentation (no name, no time stamp inside).
execute_process(COMMAND gzip -9n -c INPUT_FILE ${IN} OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
