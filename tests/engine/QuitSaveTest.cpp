#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessApp.h"
#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// A disk that stays full to the end: every save fails, the quit save too. The run must not end
// as if all went well, and the value must still be saved once the disk has room again.
class QuitSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ht-quitsave-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        fs::remove_all(root_);
    }
    int Run(const std::string& script, bool diskFull, std::string& err) {
        const fs::path file = root_ / "run.hts";
        std::ofstream(file) << script;
        app::CommandLine::Options options;
        options.script = file;
        options.dataDir = root_ / "data";
        std::ostringstream out, errors;
        const int code = app::HeadlessApp::Run(options, out, errors, [&](app::HeadlessSession& s) {
            if (diskFull) s.prefs().SetCommitFailureForTesting([] { return SQLITE_FULL; });
        });
        err = errors.str();
        return code;
    }
    fs::path root_;
};

TEST_F(QuitSaveTest, AFullDiskAtQuitEndsTheRunWithItsOwnCodeAndALaterRunSaves) {
    std::string err;
    EXPECT_EQ(Run("pref set int coins 5\nseconds 3\n", true, err), app::HeadlessApp::kNotSaved);
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("progress since the last save is lost"), std::string::npos) << err;

    // A failing expectation keeps its own code.
    EXPECT_EQ(Run("pref set int coins 5\nexpect pref int coins 6\n", true, err), 1);

    // Room again: the same change is kept.
    EXPECT_EQ(Run("pref set int coins 7\n", false, err), 0) << err;
    EXPECT_EQ(engine::PreferenceStore::OpenFile(root_ / "data" / "prefs.db")->GetInt("coins"), 7);
}

// The player sees that progress is not kept while saves fail, over whatever screen is up, and
// the notice goes by itself once a save works again, with the value kept.
TEST_F(QuitSaveTest, WhileSavesFailAStripSaysSoAndGoesOnceASaveWorks) {
    {
        app::HeadlessSession session(app::HeadlessSession::Options{
            .dataDir = app::DataDirectory(root_ / "data"), .remoteConfig = std::nullopt});
        ASSERT_TRUE(session.LoadScene("Sandbox"));
        session.prefs().SetCommitFailureForTesting([] { return SQLITE_FULL; });
        session.prefs().SetInt("coins", 5);
        session.RunRealSeconds(2);
        engine::GameObject* strip = session.FindObject("SaveFailureNotice/Strip");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->activeInHierarchy());
        auto* message = session.FindObject("SaveFailureNotice/Strip/Message");
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->GetComponent<engine::Text>()->text.find("not being saved"),
                  std::string::npos);

        // The notice outlives a scene change.
        ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
        session.RunRealSeconds(1.5);
        strip = session.FindObject("SaveFailureNotice/Strip");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->activeInHierarchy());

        session.prefs().SetCommitFailureForTesting({});
        session.RunRealSeconds(1.5);
        EXPECT_FALSE(strip->activeInHierarchy());
        EXPECT_TRUE(session.Shutdown());
    }
    EXPECT_EQ(engine::PreferenceStore::OpenFile(root_ / "data" / "prefs.db")->GetInt("coins"), 5);
}

}  // namespace
