# Plays PLAY (then CHECKS) in a window under xvfb-run with --record, replays the recording
# headless on a fresh data directory with the same CHECKS after it, and requires both runs
# to pass with the same readings, line for line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data-play ${WORK}/data-replay)
file(READ ${PLAY} play)
file(READ ${CHECKS} checks)
file(WRITE ${WORK}/played.hts "${play}${checks}")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
          ${EXE} --data-dir ${WORK}/data-play --windowed --script ${WORK}/played.hts
          --record ${WORK}/recording.hts
  RESULT_VARIABLE play_result OUTPUT_VARIABLE play_out ERROR_VARIABLE play_err)
if(NOT play_result EQUAL 0)
  message(FATAL_ERROR "the played session exited with ${play_result}\n${play_out}\n${play_err}")
endif()

file(READ ${WORK}/recording.hts recording)
if(NOT recording MATCHES "^# [^\n]*\nplayer-only\n" OR NOT recording MATCHES "\nkey down W\n"
   OR NOT recording MATCHES "\nquit\n$")
  message(FATAL_ERROR "the recording is not a player-only replay of the keys:\n${recording}")
endif()
string(REGEX REPLACE "quit\n$" "" recording "${recording}")
file(WRITE ${WORK}/replay.hts "${recording}${checks}")
execute_process(
  COMMAND ${EXE} --headless --data-dir ${WORK}/data-replay --script ${WORK}/replay.hts
  RESULT_VARIABLE replay_result OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err)
if(NOT replay_result EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${replay_result}\n${replay_err}")
endif()

# The readings of the checks: the last result lines of each transcript, one per check.
string(REGEX MATCHALL "\n[a-z][^\n]*" check_commands "\n${checks}")
list(LENGTH check_commands count)
foreach(run play replay)
  string(REGEX MATCHALL "\n  [^\n]*" results "\n${${run}_out}")
  list(LENGTH results total)
  math(EXPR first "${total} - ${count}")
  list(SUBLIST results ${first} ${count} ${run}_readings)
endforeach()
if(NOT play_readings STREQUAL replay_readings)
  message(FATAL_ERROR "the replay ended elsewhere:\nplayed:${play_readings}\nreplayed:${replay_readings}")
endif()
message(STATUS "replayed to the same end:${replay_readings}")
