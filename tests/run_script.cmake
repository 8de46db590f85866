# Runs one script on a fresh data directory. A script may have a second half, NAME.2.hts,
# which runs afterwards on the same data directory (a second launch of the game).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
string(REGEX REPLACE "\\.hts$" ".2.hts" SECOND ${SCRIPT})
foreach(part ${SCRIPT} ${SECOND})
  if(EXISTS ${part})
    execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${part} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "script ${part} failed with ${rc}")
    endif()
  endif()
endforeach()
