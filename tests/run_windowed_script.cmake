# Runs a script in a window under xvfb-run, then checks each screenshot it was to take (SHOTS,
# relative to the data directory): 1280 x 720 and not one flat colour.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
          ${EXE} --data-dir ${DATA} --windowed --script ${SCRIPT}
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_out
  ERROR_VARIABLE run_err)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "houndtown exited with ${run_result}\n${run_out}\n${run_err}")
endif()
foreach(shot ${SHOTS})
  execute_process(COMMAND ${CHECK} ${DATA}/${shot} 1280 720 RESULT_VARIABLE check_result
                  OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
  if(NOT check_result EQUAL 0)
    message(FATAL_ERROR "screenshot ${shot}: ${check_out}${check_err}")
  endif()
  message(STATUS "${shot}: ${check_out}")
endforeach()
