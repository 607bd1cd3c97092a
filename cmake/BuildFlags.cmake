# SPDX-License-Identifier: GPL-3.0-or-later
# How every target of the project is compiled, as interface targets that
# each target links privately, so that nothing leaks to whoever links a
# library of ours and no flag is set for the whole directory tree:
#
#   tarvik_warnings    -Wall -Wextra, and -Werror with TARVIK_WERROR
#   tarvik_sanitizers  AddressSanitizer and UBSan with TARVIK_SANITIZE;
#                      coverage for libFuzzer as well with TARVIK_FUZZ
#   tarvik_build_flags both of them
#
# tarvik_link_build_flags(DIR) links tarvik_build_flags into every library
# and program defined in DIR and below; the top level calls it once at its
# end, so that a new target anywhere gets the flags without a line of its own.

add_library(tarvik_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(tarvik_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TARVIK_WERROR}>:-Werror>)
endif()

add_library(tarvik_sanitizers INTERFACE)
if(TARVIK_SANITIZE)
  # vptr checks trip over Qt's plugins built without our RTTI view; everything
  # else of UBSan stays on and is fatal.
  target_compile_options(tarvik_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvik_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()
if(TARVIK_FUZZ)
  # Everything the fuzzers reach is instrumented for coverage and sanitized.
  target_compile_options(tarvik_sanitizers INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  target_link_options(tarvik_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()

add_library(tarvik_build_flags INTERFACE)
target_link_libraries(tarvik_build_flags INTERFACE tarvik_warnings tarvik_sanitizers)

function(tarvik_link_build_flags dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported OR NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    target_link_libraries(${_t} PRIVATE tarvik_build_flags)
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    tarvik_link_build_flags(${_d})
  endforeach()
endfunction()
