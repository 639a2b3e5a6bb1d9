# Sanitizer and fuzzing instrumentation for the whole build, when asked for.
#
# KANBELOGEN_SANITIZE  every target builds with AddressSanitizer and UndefinedBehaviorSanitizer
#                      (gcc or clang); every sanitizer error ends the program with a failure.
# KANBELOGEN_FUZZ      clang only: the same sanitizers plus libFuzzer's coverage instrumentation
#                      for every target, so that the fuzz targets (fuzz/) see inside the core.
#
# In both trees every program that the build or CTest runs (test discovery, tests, fuzzers) gets
# the sanitizer options below in its environment, through the test launcher.

if(NOT KANBELOGEN_SANITIZE AND NOT KANBELOGEN_FUZZ)
  return()
endif()

if(KANBELOGEN_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR
    "KANBELOGEN_FUZZ needs clang (libFuzzer); configure with CC=clang CXX=clang++ in a fresh build folder")
endif()

# float-cast-overflow is not part of gcc's "undefined" group; the conversion turns doubles into
# 16-bit numbers, so a cast out of range must fail loudly there too.
set(_kanbelogen_sanitizers "address,undefined,float-cast-overflow")
if(KANBELOGEN_FUZZ)
  set(_kanbelogen_compile_sanitizers "fuzzer-no-link,${_kanbelogen_sanitizers}")
else()
  set(_kanbelogen_compile_sanitizers "${_kanbelogen_sanitizers}")
endif()

add_compile_options(
  -fsanitize=${_kanbelogen_compile_sanitizers}
  -fno-sanitize-recover=all
  -fno-omit-frame-pointer
  # Bounds checks in the standard library's containers and strings (operator[], front, back).
  -D_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=${_kanbelogen_sanitizers})
if(KANBELOGEN_FUZZ)
  # Fuzzing lives on executions per second; -O1 keeps the sanitizers' reports exact.
  add_compile_options(-O1)
endif()

# The options every sanitized program runs with. Leaks that only Qt, fontconfig and the graphics
# stack keep until exit are suppressed in lsan_suppressions.txt; our own code has no suppressions.
set(KANBELOGEN_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:print_summary=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:report_error_type=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt:print_suppressions=0")

# CMake runs test programs (GoogleTest discovery at build time, every CTest test) through the
# launcher in CROSSCOMPILING_EMULATOR; "cmake -E env" puts the options into their environment,
# so a bare `ctest` in the sanitizer tree behaves the same as `make test-asan`.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${KANBELOGEN_SANITIZER_ENVIRONMENT}")
