# Runs one script on a fresh data directory. A script may have a second half, NAME.2.hts,
# which runs afterwards on the same data directory (a second launch of the game), and extra
# command-line arguments in NAME.args (one a line; @TESTS@ stands for the tests folder).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
string(REGEX REPLACE "\\.hts$" ".2.hts" SECOND ${SCRIPT})
string(REGEX REPLACE "\\.hts$" ".args" ARGS_FILE ${SCRIPT})
set(extra)
if(EXISTS ${ARGS_FILE})
  get_filename_component(tests_dir ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
  file(STRINGS ${ARGS_FILE} extra)
  list(TRANSFORM extra REPLACE "@TESTS@" ${tests_dir})
endif()
foreach(part ${SCRIPT} ${SECOND})
  if(EXISTS ${part})
    execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} ${extra} --script ${part}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "script ${part} failed with ${rc}")
    endif()
  endif()
endforeach()
