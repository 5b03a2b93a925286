# How the code of the program's own window and shell is compiled and linked:
# for few pages at the start, as it runs once per start and per press, not
# in a loop. The calculation core keeps the build's own optimisation.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Optimised for size (a third less code than -O2, and every page of it is
# mapped by the start), except in a Debug build; calls into the libraries
# through their GOT entries, which the loader fills at the start anyway
# (-z now), not through a PLT of our own.
check_cxx_compiler_flag(-fno-plt SIMPLECALC_COMPILER_HAS_NO_PLT)
function(simplecalc_program_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Os>)
  if(SIMPLECALC_COMPILER_HAS_NO_PLT)
    target_compile_options(${target} PRIVATE -fno-plt)
  endif()
endfunction()

# The program's link: its relative relocations packed (DT_RELR, a sixth of
# the table) where the linker and C library have them, an optimised symbol
# hash table, and no library the program does not call.
function(simplecalc_program_link target)
  foreach(flag -Wl,-z,pack-relative-relocs -Wl,-O1 -Wl,--as-needed)
    string(MAKE_C_IDENTIFIER "SIMPLECALC_LINKER_HAS${flag}" known)
    check_linker_flag(CXX "${flag}" ${known})
    if(${known})
      target_link_options(${target} PRIVATE "${flag}")
    endif()
  endforeach()
endfunction()
