# Runs a script in a window under xvfb-run on a fresh data directory, then checks each
# screenshot it was to save (SHOTS, files relative to the data directory, split by commas):
# 1280 x 720, not one flat colour, and no colour covering more than 97 % of it. An entry
# FILE:X:Y:W:H checks that rectangle of the picture (pixels from the top left) instead, and
# allows one colour 90 % of it.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
          ${EXE} --data-dir ${DATA} --windowed --script ${SCRIPT}
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_out
  ERROR_VARIABLE run_err)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed with ${run_result}\n${run_out}\n${run_err}")
endif()
string(REPLACE "," ";" shots "${SHOTS}")
set(failures "")
foreach(shot ${shots})
  string(REPLACE ":" ";" parts "${shot}")
  list(POP_FRONT parts file)
  set(share 0.97)
  if(parts)
    set(share 0.9)
  endif()
  execute_process(COMMAND ${CHECK} ${DATA}/${file} 1280 720 ${share} ${parts}
                  RESULT_VARIABLE check_result OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
  if(check_result EQUAL 0)
    message(STATUS "${shot}: ${check_out}")
  else()
    string(APPEND failures "\n  ${shot}: ${check_out}${check_err}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "screenshots of ${SCRIPT} that show nothing:${failures}")
endif()
