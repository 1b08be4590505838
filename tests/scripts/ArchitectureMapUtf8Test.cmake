# The map's test (MAP_TEST) measures the lines of ARCHITECTURE.md read as UTF-8. Read without an
# encoding, file(STRINGS) keeps only ASCII text and ends a string at every other byte, so a long
# line of names such as Nivå12 is measured in pieces, each under the limit, and passes; the real
# page, all ASCII today, would not notice. Here the map's test runs on pages of its own in WORK:
# a line of 1 260 bytes, `Nivå12` thirty times, is refused, and a line of exactly 1 200 bytes
# with the same names, the limit, is not.
set(_unit "`Nivå12` lays out the input tab's grids. ") # 42 bytes, "å" two of them
string(REPEAT "${_unit}" 30 _over)
string(REPEAT "${_unit}" 28 _limit)
string(APPEND _limit "and the names stay whole")

function(run_map_test name line expect_refusal)
  set(_folder "${WORK}/${name}")
  file(REMOVE_RECURSE "${_folder}")
  file(MAKE_DIRECTORY "${_folder}")
  file(WRITE "${_folder}/ARCHITECTURE.md" "# Architecture\n\n${line}\n")
  string(LENGTH "${line}" _bytes)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${_folder} -P "${MAP_TEST}"
                  RESULT_VARIABLE _result ERROR_VARIABLE _error OUTPUT_QUIET)
  # The message is wrapped to the terminal's width: compare its words.
  string(REGEX REPLACE "[ \n]+" " " _error "${_error}")
  if(expect_refusal)
    if(_result EQUAL 0 OR NOT _error MATCHES "a line of ${_bytes} bytes, more than 1 200")
      message(FATAL_ERROR "${name}: a line of ${_bytes} bytes with names beyond ASCII was not refused "
                          "as one line (read without its encoding, it is measured in pieces): ${_error}")
    endif()
  elseif(NOT _result EQUAL 0)
    message(FATAL_ERROR "${name}: a line of ${_bytes} bytes, the limit, was refused: ${_error}")
  endif()
endfunction()

run_map_test(over "${_over}" TRUE)
run_map_test(limit "${_limit}" FALSE)
