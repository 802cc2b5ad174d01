# SPDX-License-Identifier: Apache-2.0
# The linker: mold where installed, else lld, else the compiler's default.
# Every test program links Qt, GoogleTest and our static libraries; mold
# links them in a fraction of the time GNU ld takes. PS_LINKER names one
# ("mold", "lld", "bfd", "gold") or "default" for the compiler's own choice.
include(CheckLinkerFlag)

set(PS_LINKER "auto" CACHE STRING "Linker: auto (mold, else lld, else default), mold, lld, bfd, gold or default")
set_property(CACHE PS_LINKER PROPERTY STRINGS auto mold lld bfd gold default)

if(PS_LINKER STREQUAL "auto")
  set(ps_linker_candidates mold lld)
elseif(PS_LINKER STREQUAL "default")
  set(ps_linker_candidates)
else()
  set(ps_linker_candidates ${PS_LINKER})
endif()

set(PS_LINKER_USED "default")
foreach(candidate ${ps_linker_candidates})
  # The flag must work for both languages the project compiles.
  check_linker_flag(CXX "-fuse-ld=${candidate}" PS_LINKER_${candidate}_WORKS_CXX)
  check_linker_flag(C "-fuse-ld=${candidate}" PS_LINKER_${candidate}_WORKS_C)
  if(PS_LINKER_${candidate}_WORKS_CXX AND PS_LINKER_${candidate}_WORKS_C)
    add_link_options(-fuse-ld=${candidate})
    set(PS_LINKER_USED ${candidate})
    break()
  endif()
endforeach()
if(NOT PS_LINKER STREQUAL "auto" AND NOT PS_LINKER STREQUAL "default"
   AND NOT PS_LINKER_USED STREQUAL PS_LINKER)
  message(FATAL_ERROR "PS_LINKER=${PS_LINKER}: the compiler cannot link with -fuse-ld=${PS_LINKER}")
endif()
message(STATUS "Linker: ${PS_LINKER_USED}")
