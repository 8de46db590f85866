/*
 * Drives AsyncSceneLoader in a headless session: LoadScene shows a loading panel, fills its bar
 * over real time and then switches the scene. The loader sits inside the panel it turns on, so the
 * call has to reach it while that panel is still inactive. The scene sets loadSeconds to 1.0, and
 * the tests run real time to points before and after that mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "packages/sceneloader/AsyncSceneLoader.h"

using engine::Value;

namespace {

// A caller's loading panel, off until a load starts, with the loader and its progress inside.
constexpr const char* kScene = R"({"objects": [{
  "name": "Canvas", "children": [{
    "name": "Loading", "active": false, "children": [
      {"name": "Bar", "components": [{"type": "Slider"}]},
      {"name": "Percent", "components": [{"type": "Text"}]},
      {"name": "Tip", "components": [{"type": "Text"}]},
      {"name": "Loader", "components": [{"type": "AsyncSceneLoader", "fields": {
        "loadingScreen": {"ref": "Canvas/Loading"},
        "progressBar": {"ref": "Canvas/Loading/Bar"},
        "progressText": {"ref": "Canvas/Loading/Percent"},
        "tipText": {"ref": "Canvas/Loading/Tip"},
        "tips": ["Pet the dog."],
        "loadSeconds": 1.0}}]}
    ]}]}]})";

class SceneLoaderPackageTest : public ::testing::Test {
  protected:
    // The load is asserted in SetUp because ASSERT_TRUE cannot be used in a constructor; a failure
    // here skips the test body.
    void SetUp() override { ASSERT_TRUE(session.LoadSceneText(kScene, "loader-test")); }
    std::string Load(const std::string& scene) {
        // The returned string tells about the call and not about the load: an unknown scene also
        // gives an empty string and is reported in the log.
        return session.Call("Canvas/Loading/Loader", "AsyncSceneLoader.LoadScene", Value(scene));
    }
    AsyncSceneLoader& Loader() {
        return *session.FindObject("Canvas/Loading/Loader")->GetComponent<AsyncSceneLoader>();
    }
    std::string Scene() { return session.world().scenes().activeSceneName(); }
    float Bar() {
        return session.FindObject("Canvas/Loading/Bar")->GetComponent<engine::Slider>()->value();
    }

    app::HeadlessSession session;
};

TEST_F(SceneLoaderPackageTest, ShowsProgressInRealTimeThenSwitchesEvenWhenPaused) {
    // Game time stands still from here on, so any progress of the bar must come from real time.
    engine::Time::SetTimeScale(0.0f);
    ASSERT_EQ(Load("Sandbox"), "");
    EXPECT_TRUE(session.FindObject("Canvas/Loading")->activeInHierarchy());
    EXPECT_EQ(session.FindObject("Canvas/Loading/Tip")->GetComponent<engine::Text>()->text,
              "Pet the dog.");

    session.RunRealSeconds(0.5);
    EXPECT_NEAR(Bar(), 0.5f, 0.02f);
    EXPECT_EQ(session.FindObject("Canvas/Loading/Percent")->GetComponent<engine::Text>()->text,
              "50%");
    EXPECT_NE(Scene(), "Sandbox");

    // In all 0.5 + 0.55 = 1.05 s have now passed, just beyond the one second load.
    session.RunRealSeconds(0.55);
    EXPECT_EQ(Scene(), "Sandbox");
    EXPECT_EQ(session.FindObject("Canvas/Loading"), nullptr);
}

TEST_F(SceneLoaderPackageTest, RefusesAnUnknownScene) {
    ASSERT_EQ(Load("ZVK_NoSuchScene"), "");
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Error, "ZVK_NoSuchScene"));
    EXPECT_FALSE(session.FindObject("Canvas/Loading")->activeSelf());
    EXPECT_FALSE(Loader().loading());
    // Two seconds are twice the load time, so a load started by mistake would have finished by
    // now.
    session.RunRealSeconds(2.0);
    EXPECT_NE(session.FindObject("Canvas/Loading"), nullptr) << "nothing was loaded";
    EXPECT_FALSE(session.world().scenes().loadPending());
}

TEST_F(SceneLoaderPackageTest, ASecondRequestDuringALoadIsIgnored) {
    ASSERT_EQ(Load("Sandbox"), "");
    session.RunRealSeconds(0.5);
    ASSERT_EQ(Load("ZVK_MainMenu"), "");
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning, "already loading"));
    // This is 1.1 s after the first request but only 0.6 s after the second, so the switch belongs
    // to the first load, with its timing unchanged.
    session.RunRealSeconds(0.6);
    EXPECT_EQ(Scene(), "Sandbox");
    EXPECT_EQ(session.world().scenes().loadsCompleted(), 1);
}

}  // namespace
