# Runs one libFuzzer target.
#   MODE=replay   (make test) runs every input of the seed corpus once, in the order SEED gives.
#   MODE=bounded  (make test) a fresh scratch corpus beside the seeds, SEED and RUNS given: the
#                 same commit always tries the same inputs and gives the same result.
#   MODE=open     (make fuzz) the build tree's corpus beside the seeds, a seed of the clock's and
#                 $ENV{FUZZ_SECONDS} seconds (SECONDS when unset); every input that breaks the
#                 target is copied into its seed corpus, which the bounded run replays from then on.
# The bounded and open runs print the seed first, and the run fails when the target finds a fault;
# the bounded run ends with a digest of the inputs it kept, the same on every run of one commit.
# Inputs: FUZZER (the target's program), NAME, SEEDS (its seed corpus), WORK (a corpus folder in
#         the build tree), ARTIFACTS (where libFuzzer writes the inputs that break it), OPTIONS
#         (its other options, separated by |), and SEED (and RUNS), or SECONDS; SETARCH, where
#         found, runs the replay and the bounded run without address space randomisation, on
#         which the comparisons that libFuzzer learns from would otherwise depend; ENV_PROGRAM
#         (env) and SYMBOLIZER (llvm-symbolizer, where found) for their environment.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" options "${OPTIONS}")
file(MAKE_DIRECTORY "${ARTIFACTS}")

if(MODE STREQUAL "replay" OR MODE STREQUAL "bounded")
  # libFuzzer learns from the comparisons of its own string handling as well as the target's:
  # the lengths and addresses of the paths it holds, and where the strings of the command line
  # and the environment push the stack. So it runs in WORK, made anew, on copies of the seeds,
  # the dictionary and the leak suppressions under fixed names there, with only the sanitizers'
  # options in its environment: where the build folder lies, and what the shell that started
  # the tests holds, change nothing. NEW_FUNC lines are left out, since their text holds the
  # sources' own paths. The replay runs in the same setting, from SEED: libFuzzer orders inputs
  # of one size by its seed, and which of them it keeps depends on that order; the sanitizer's
  # checks of dynamic types take branches (counted as coverage) that depend on addresses.
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  file(COPY "${SEEDS}/" DESTINATION "${WORK}/seeds")
  file(CREATE_LINK "${FUZZER}" "${WORK}/fuzzer" SYMBOLIC)
  file(CREATE_LINK "${ARTIFACTS}" "${WORK}/artifacts" SYMBOLIC)
  set(fixed_options "")
  foreach(option IN LISTS options)
    if(option MATCHES "^-dict=(.*)$")
      file(COPY_FILE "${CMAKE_MATCH_1}" "${WORK}/dictionary")
      set(option "-dict=dictionary")
    elseif(option MATCHES "^-artifact_prefix=")
      set(option "-artifact_prefix=artifacts/")
    endif()
    list(APPEND fixed_options "${option}")
  endforeach()
  set(leak_options "$ENV{LSAN_OPTIONS}")
  if(leak_options MATCHES "suppressions=([^:]+)")
    file(COPY_FILE "${CMAKE_MATCH_1}" "${WORK}/lsan_suppressions.txt")
    string(REPLACE "${CMAKE_MATCH_1}" "lsan_suppressions.txt" leak_options "${leak_options}")
  endif()
  set(environment "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}" "UBSAN_OPTIONS=$ENV{UBSAN_OPTIONS}"
    "LSAN_OPTIONS=${leak_options}")
  if(SYMBOLIZER)
    list(APPEND environment "ASAN_SYMBOLIZER_PATH=${SYMBOLIZER}")
  endif()
  set(launcher "${ENV_PROGRAM}" -i ${environment})
  if(SETARCH)
    list(APPEND launcher "${SETARCH}" -R)
  else()
    message(WARNING "setarch is missing: the addresses the fuzzer sees vary from run to run")
  endif()
  set(program ./fuzzer)
  set(directory "${WORK}")
  set(seed "${SEED}")
  if(MODE STREQUAL "replay")
    set(options ${fixed_options} -runs=0 -print_funcs=0)
    set(corpora seeds)
    message(STATUS "fuzz.${NAME}: replaying the seed corpus in the order of the seed ${seed}")
  else()
    file(MAKE_DIRECTORY "${WORK}/corpus")
    set(options ${fixed_options} -runs=${RUNS} -print_funcs=0)
    set(corpora corpus seeds)
    message(STATUS "fuzz.${NAME}: seed ${seed}, ${RUNS} runs")
  endif()
elseif(MODE STREQUAL "open")
  file(MAKE_DIRECTORY "${WORK}")
  set(launcher "")
  set(program "${FUZZER}")
  set(corpora "${WORK}" "${SEEDS}")
  set(directory "${CMAKE_CURRENT_BINARY_DIR}")
  # libFuzzer takes a seed up to 2^32 - 1; the seconds since 1970 and the microseconds differ on
  # every start.
  string(TIMESTAMP seconds "%s" UTC)
  string(TIMESTAMP micro "%f" UTC)
  math(EXPR seed "(${seconds} * 1000 + ${micro} / 1000) % 4294967295 + 1")
  set(seconds_to_fuzz "$ENV{FUZZ_SECONDS}")
  if(seconds_to_fuzz STREQUAL "")
    set(seconds_to_fuzz "${SECONDS}")
  endif()
  list(APPEND options -max_total_time=${seconds_to_fuzz})
  message(STATUS "fuzz.${NAME}: seed ${seed}, ${seconds_to_fuzz} s")
  file(GLOB known LIST_DIRECTORIES false "${ARTIFACTS}/*")
else()
  message(FATAL_ERROR "MODE must be replay, bounded or open, not \"${MODE}\"")
endif()

execute_process(
  COMMAND ${launcher} ${program} ${options} -seed=${seed} -print_final_stats=1 ${corpora}
  WORKING_DIRECTORY "${directory}"
  RESULT_VARIABLE status)

if(MODE STREQUAL "replay")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "fuzz.${NAME}: an input of ${SEEDS} breaks the target (exit status "
      "${status})")
  endif()
  return()
elseif(MODE STREQUAL "bounded")
  # The new inputs' names are their SHA-1 sums: one digest of the sorted names tells two runs
  # apart.
  file(GLOB kept LIST_DIRECTORIES false RELATIVE "${WORK}/corpus" "${WORK}/corpus/*")
  list(SORT kept)
  list(LENGTH kept kept_count)
  string(SHA1 digest "${kept}")
  message(STATUS "fuzz.${NAME}: seed ${seed}: ${kept_count} new inputs, digest ${digest}")
endif()

if(MODE STREQUAL "open")
  file(GLOB found LIST_DIRECTORIES false "${ARTIFACTS}/*")
  if(known)
    list(REMOVE_ITEM found ${known})
  endif()
  foreach(input IN LISTS found)
    get_filename_component(input_name "${input}" NAME)
    file(COPY_FILE "${input}" "${SEEDS}/${input_name}")
    message(STATUS "fuzz.${NAME}: ${input_name} joins ${SEEDS}; mend the fault it shows, then "
      "commit it")
  endforeach()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz.${NAME} found a fault with the seed ${seed} (exit status ${status}); "
    "the input is in ${ARTIFACTS}")
endif()
