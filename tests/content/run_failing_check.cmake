# Runs the content check where it must fail and checks that it says why.
execute_process(COMMAND ${EXE} --content ${CONTENT} --sources ${CONTENT} --baseline ${BASELINE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "contentcheck exited with ${result}, expected 1")
endif()
if(NOT output MATCHES "new problem: ${EXPECT}")
  message(FATAL_ERROR "contentcheck did not report: ${EXPECT}")
endif()
