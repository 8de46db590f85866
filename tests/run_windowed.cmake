# Runs houndtown in a window under xvfb-run for 30 frames, then checks the screenshot:
# 1280 x 720 and not one flat colour.
file(REMOVE ${OUT})
file(MAKE_DIRECTORY ${DATA})
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
          ${EXE} --data-dir ${DATA} --windowed --scene ${SCENE} --frames 30 --screenshot ${OUT}
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_out
  ERROR_VARIABLE run_err)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "houndtown exited with ${run_result}\n${run_out}\n${run_err}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} 1280 720 RESULT_VARIABLE check_result
                OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "screenshot ${OUT}: ${check_out}${check_err}")
endif()
message(STATUS "${check_out}")
