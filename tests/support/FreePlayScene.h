#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace app {
class HeadlessSession;
}
namespace engine {
class GameObject;
}

namespace testing_support {

// The shipped gameplay scene in free play: sets the game mode, loads "ZVK_GamePlay" and runs
// `frames` frames. A failed load names the scene loader's errors.
::testing::AssertionResult LoadFreePlay(app::HeadlessSession& session, int frames = 2);

// The object at `path`; a missing one fails the test, naming the path.
engine::GameObject& ObjectAt(app::HeadlessSession& session, std::string_view path);

}  // namespace testing_support
