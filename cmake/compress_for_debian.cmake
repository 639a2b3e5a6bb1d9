# Compresses INPUT into OUTPUT as Debian wants the files of a package compressed: gzip at its
# best level, with neither the file's name nor a time stamp, so that a rebuild gives the same
# bytes. Inputs: GZIP (the program), INPUT, OUTPUT.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}"
  OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${GZIP} could not compress ${INPUT} (${status})")
endif()
