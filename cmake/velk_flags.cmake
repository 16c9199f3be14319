# The compiler flags of every build of the objects, Pd's and Max's: warnings, and the float
# arithmetic that is part of the behaviour (no contraction into fused multiply-adds, no fast
# math). Each flag is added only where the compiler takes it; a compiler that takes no way to
# turn contraction off is told about, since its objects may then step to other bits.
include(CheckCXXCompilerFlag)

function(velk_compiler_flags target)
  set(flags "")
  foreach(flag -Wall -Wextra -ffp-contract=off -fno-fast-math)
    string(MAKE_C_IDENTIFIER "VELK_CXX_HAS${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
      list(APPEND flags ${flag})
    elseif(flag STREQUAL "-ffp-contract=off")
      message(WARNING "${CMAKE_CXX_COMPILER} does not take -ffp-contract=off: its objects may fuse "
                      "multiply-adds and step to other bits than the other builds")
    endif()
  endforeach()
  target_compile_options(${target} INTERFACE ${flags})
endfunction()
