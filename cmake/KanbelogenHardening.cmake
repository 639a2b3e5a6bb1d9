# Hardened programs, built as Debian builds its own packages (dpkg-buildflags with
# hardening=+all), so that the package the build makes passes lintian's hardening checks:
#
# - glibc's checked string and memory functions (_FORTIFY_SOURCE=2), in the optimised builds
#   only: they need the optimiser, and glibc warns about them without it;
# - the stack protector, stack clash protection and control-flow protection where the target
#   has it;
# - relocations read-only after start (RELRO) and resolved at start (bind-now), so that no
#   function pointer table stays writable;
# - no .comment section in the programs: the compiler's version strings, which the objects of
#   the C runtime carry too, so that only removing the section after the link takes them out.
#
# KANBELOGEN_HARDEN turns it on; it is off in a plain build, since a distribution brings its own
# flags, and on where the package is made: the Makefile's build, the dev and release presets.
# The sanitizer and fuzzing builds leave it out: their instrumentation checks more than fortify
# does, and the two do not mix. KANBELOGEN_HARDENED tells the rest of the build whether it is.
include(CheckCXXCompilerFlag)

option(KANBELOGEN_HARDEN "Build hardened programs: fortify, stack protector, RELRO, bind-now" OFF)

set(_kanbelogen_harden OFF)
if(KANBELOGEN_HARDEN AND NOT KANBELOGEN_SANITIZE AND NOT KANBELOGEN_FUZZ
   AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(_kanbelogen_harden ON)
endif()
set(KANBELOGEN_HARDENED ${_kanbelogen_harden})

# kanbelogen_harden_program(target)
# Takes the .comment section out of an installed program once it is linked; does nothing when
# the build is not hardened.
function(kanbelogen_harden_program target)
  if(NOT _kanbelogen_harden OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" --remove-section=.comment "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()

if(NOT _kanbelogen_harden)
  return()
endif()

set(_kanbelogen_optimised "$<NOT:$<CONFIG:Debug>>")
# -U first: some compilers define their own level, and a second definition would warn.
add_compile_options(
  "$<${_kanbelogen_optimised}:-U_FORTIFY_SOURCE>"
  "$<${_kanbelogen_optimised}:-D_FORTIFY_SOURCE=2>")
foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "KANBELOGEN_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(LINKER:-z,relro LINKER:-z,now)
