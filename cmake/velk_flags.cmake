# The compiler flags of every build of the objects, Pd's and Max's: warnings, the float
# arithmetic that is part of the behaviour (no contraction into fused multiply-adds, no fast
# math), and on Windows the alignment of vector moves. Each flag is added only where the
# compiler takes it; a compiler that takes no way to turn contraction off is told about, since
# its objects may then step to other bits.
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
  # GCC for 64-bit Windows keeps the stack aligned to 16 bytes only, yet may spill AVX registers
  # with moves that require 32 (the link pass has an AVX2 path chosen at run time): the
  # assembler is told to make every such move one that requires no alignment.
  if(WIN32)
    check_cxx_compiler_flag(-Wa,-muse-unaligned-vector-move VELK_CXX_HAS_UNALIGNED_VECTOR_MOVE)
    if(VELK_CXX_HAS_UNALIGNED_VECTOR_MOVE)
      list(APPEND flags -Wa,-muse-unaligned-vector-move)
    else()
      message(WARNING "The assembler does not take -muse-unaligned-vector-move: the AVX2 link pass may "
                      "fault where GCC spills a register to the stack")
    endif()
  endif()
  target_compile_options(${target} INTERFACE ${flags})
endfunction()

# The flags of the sanitized builds, in `out`: AddressSanitizer and UndefinedBehaviorSanitizer
# with float-cast-overflow (GCC's "undefined" leaves it out), and -fno-sanitize-recover, without
# which a report would still exit 0. Each is tried on a compile and a link, by the C++ and, for
# the test library, the C compiler. If one of them is not taken, `out` is empty and it is said
# why; frame pointers are only asked for where the compilers take them. (The test library
# of the harness asks for AddressSanitizer alone, which the check covers.)
include(CheckCCompilerFlag)

function(velk_sanitizer_flags out)
  set(flags "")
  foreach(flag -fsanitize=address -fsanitize=undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all
               -fno-omit-frame-pointer)
    string(MAKE_C_IDENTIFIER "VELK_CXX_HAS${flag}" var)
    string(MAKE_C_IDENTIFIER "VELK_C_HAS${flag}" cvar)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flag})
    check_cxx_compiler_flag(${flag} ${var})
    check_c_compiler_flag(${flag} ${cvar})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(${var} AND ${cvar})
      list(APPEND flags ${flag})
    elseif(NOT flag STREQUAL "-fno-omit-frame-pointer")
      message(STATUS "The compilers do not take ${flag}: the sanitized tests are left out")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()
