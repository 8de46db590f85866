#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "app/InputRecorder.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace app {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

class InputRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::filesystem::temp_directory_path() /
                ("ht_recording_" + std::to_string(getpid()) + ".hts");
    }
    void TearDown() override { std::filesystem::remove(file_); }

    // The recording's lines after its opening (comment, player-only and the device).
    std::vector<std::string> RecordedFrames() const {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("#") && !line.starts_with("device") && line != "player-only")
                lines.push_back(line);
        return lines;
    }

    std::filesystem::path file_;
};

// What the player did, frame by frame, becomes the commands that feed the same latches: a key
// tapped inside one frame shows both edges, a held key shows its press and its release.
TEST_F(InputRecorderTest, WritesEachFramesInputChangesAndItsDuration) {
    HeadlessSession session;
    std::string error;
    auto recorder = InputRecorder::Open(file_, error);
    ASSERT_TRUE(recorder) << error;
    session.AddFrameListener([&] { recorder->FrameDone(session.world()); });
    engine::InputState& input = session.world().Service<engine::InputState>();

    input.PressKey(KeyCode::W);
    session.RunFrames(1);
    input.PressKey(KeyCode::Space);
    input.ReleaseKey(KeyCode::Space);
    input.MoveMouse({10.5f, 20.0f});
    input.PressMouseButton(0);
    session.StepMicros(12345);
    input.ReleaseKey(KeyCode::W);
    input.ReleaseMouseButton(0);
    input.SetGamepadAxis(GamepadAxis::LeftX, 0.25f);
    input.PressGamepadButton(GamepadButton::A);
    session.world().SetApplicationPaused(true);
    session.StepMicros(40000);
    recorder->Finish();
    session.StepMicros(1000);  // after the end: not written

    const std::vector<std::string> want = {
        "key down W",     "step 16667",   "mouse move 10.5 20",
        "key down Space", "key up Space", "mouse down left",
        "step 12345",     "pause",        "key up W",
        "mouse up left",  "gamepad A 1",  "gamepad LeftX 0.25",
        "step 40000",     "quit",
    };
    EXPECT_EQ(RecordedFrames(), want);
}

TEST_F(InputRecorderTest, RefusesAFileThatIsNotAScript) {
    std::string error;
    EXPECT_FALSE(InputRecorder::Open(file_.replace_extension(".txt"), error));
    EXPECT_NE(error.find("should end in .hts"), std::string::npos) << error;
}

// Without a window, step runs one frame of exactly the time it is given and screenshot says
// there is nothing to save.
TEST(ScriptStepTest, StepRunsOneFrameOfTheGivenTimeAndScreenshotNeedsAWindow) {
    HeadlessSession session;
    std::ostringstream out, err;
    const int code =
        ScriptRunner(session, out, err).Run("step 12345\nstep 1\nscreenshot s.png\n", "s.hts");
    EXPECT_EQ(code, ScriptRunner::kPassed) << err.str();
    EXPECT_NE(out.str().find("ok: frame 2, game time 0.012346 s, real time 0.012346 s"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("(no window)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("s.png"));
}

}  // namespace
}  // namespace app
