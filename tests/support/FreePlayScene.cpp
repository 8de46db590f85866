/*
 * Loads the gameplay scene for tests and looks up its objects, turning failures into GoogleTest
 * messages.
 */
#include "support/FreePlayScene.h"

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "game/core/PrefsManager.h"

namespace testing_support {

::testing::AssertionResult LoadFreePlay(app::HeadlessSession& session, int frames) {
    // Set before the load, so the mode is already in place when the scene's objects start up.
    PrefsManager::SetGameMode("free");
    if (!session.LoadScene("ZVK_GamePlay"))
        return ::testing::AssertionFailure()
               << "ZVK_GamePlay: " << ::testing::PrintToString(session.loadErrors());
    session.RunFrames(frames);
    return ::testing::AssertionSuccess();
}

engine::GameObject& ObjectAt(app::HeadlessSession& session, std::string_view path) {
    engine::GameObject* object = session.FindObject(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

}  // namespace testing_support
