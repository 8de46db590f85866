# Runs a script in a window under xvfb-run on a fresh data directory, then checks every
# screenshot it saved (png_check --transcript): 1280 x 720 and not blank, nor the widgets the
# script found clickable just before each shot. SHOTS (split by commas) lists files, relative
# to the data directory, that must be among them; an entry FILE:X:Y:W:H also checks that
# rectangle of the picture (pixels from the top left). With REFUSED ("|" between lines) the
# check must fail instead, saying each of those lines.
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
set(transcript ${DATA}/transcript.txt)
file(WRITE ${transcript} "${run_out}")
string(REPLACE "," ";" shots "${SHOTS}")
execute_process(COMMAND ${CHECK} --transcript ${transcript} ${DATA} 1280 720 ${shots}
                RESULT_VARIABLE check_result OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
if(DEFINED REFUSED)
  # A planted blank screen: the check must fail and name it, the widget and the check.
  string(REPLACE "|" ";" wanted "${REFUSED}")
  if(check_result EQUAL 0)
    message(FATAL_ERROR "png_check passed the blank screenshots of ${SCRIPT}:\n${check_out}")
  endif()
  foreach(line ${wanted})
    string(FIND "${check_out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "png_check did not say \"${line}\":\n${check_out}${check_err}")
    endif()
  endforeach()
  message(STATUS "refused as it should be:\n${check_out}")
  return()
endif()
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "screenshots of ${SCRIPT} that show nothing:\n${check_out}${check_err}")
endif()
message(STATUS "${check_out}")
