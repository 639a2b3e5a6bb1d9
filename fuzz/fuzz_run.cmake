# Runs one libFuzzer target.
#   MODE=replay   runs every input of the seed corpus once.
#   MODE=bounded  (make test) a fresh scratch corpus beside the seeds, SEED and RUNS given: the
#                 same commit always tries the same inputs and gives the same result.
#   MODE=open     (make fuzz) the build tree's corpus beside the seeds, a seed of the clock's and
#                 $ENV{FUZZ_SECONDS} seconds (SECONDS when unset); every input that breaks the
#                 target is copied into its seed corpus, which the bounded run replays from then on.
# The bounded and open runs print the seed first, and the run fails when the target finds a fault.
# Inputs: FUZZER (the target's program), NAME, SEEDS (its seed corpus), WORK (a corpus folder in
#         the build tree), ARTIFACTS (where libFuzzer writes the inputs that break it), OPTIONS
#         (its other options, separated by |), and SEED and RUNS, or SECONDS; SETARCH, where
#         found, runs the bounded run without address space randomisation, on which the
#         comparisons that libFuzzer learns from would otherwise depend.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" options "${OPTIONS}")
file(MAKE_DIRECTORY "${ARTIFACTS}")

if(MODE STREQUAL "replay")
  execute_process(COMMAND "${FUZZER}" ${options} -runs=0 "${SEEDS}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "fuzz.${NAME}: an input of ${SEEDS} breaks the target (exit status "
      "${status})")
  endif()
  return()
elseif(MODE STREQUAL "bounded")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  set(seed "${SEED}")
  list(APPEND options -runs=${RUNS})
  set(launcher "")
  if(SETARCH)
    set(launcher "${SETARCH}" -R)
  else()
    message(WARNING "setarch is missing: the addresses the fuzzer sees vary from run to run")
  endif()
  message(STATUS "fuzz.${NAME}: seed ${seed}, ${RUNS} runs")
elseif(MODE STREQUAL "open")
  file(MAKE_DIRECTORY "${WORK}")
  set(launcher "")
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
  COMMAND ${launcher} "${FUZZER}" ${options} -seed=${seed} -print_final_stats=1 "${WORK}" "${SEEDS}"
  RESULT_VARIABLE status)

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
