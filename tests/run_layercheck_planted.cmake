# The layer check must catch what it is for: write the planted tree, run the check on it, and
# expect exactly the planted breaches, each named by file and line.
file(REMOVE_RECURSE ${WORK})
file(STRINGS ${PLANTED} lines)
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^# ")
    continue()
  elseif(line MATCHES "^== (.+)$")
    set(current ${WORK}/${CMAKE_MATCH_1})
    file(WRITE ${current} "")
  elseif(current)
    file(APPEND ${current} "${line}\n")
  endif()
endforeach()
execute_process(COMMAND ${PYTHON} ${CHECK} ${WORK} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected the check to fail (1), got ${rc}:\n${out}")
endif()
foreach(expected
    "engine/core/Upward.h:2: includes game/core/PrefKeys.h: engine may not include game"
    "packages/vehicle/Sneaky.cpp:2: includes engine/physics/bullet/PhysicsScene.h: engine/physics/bullet/ is private"
    "packages/vehicle/Sneaky.cpp:3: includes btBulletDynamicsCommon.h: Bullet's headers are private"
    "packages/vehicle/Sneaky.cpp:4: includes game/gameplay/ZVK_UiManager.h: packages may not include game"
    "game/player/Windowed.cpp:2: includes engine/platform/SdlWindow.h: engine/platform/ is for the executable"
    "game/player/Windowed.cpp:3: includes SDL.h: SDL, OpenGL and ImGui are private"
    "game/services/Reaching.cpp:2: includes game/gameplay/ZVK_GameManager.h: game/core and game/services may include only each other"
    "7 breaches")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's report: ${expected}\n--- report ---\n${out}")
  endif()
endforeach()
message(STATUS "${out}")
