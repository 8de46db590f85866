#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/SessionWindow.h"

namespace engine {
class SdlWindow;
class UiRenderer;
}  // namespace engine

namespace app {

class HeadlessSession;

// A script session shown in a desktop window: every frame the script runs is drawn and
// swapped, so the window shows what the script did. The window's own input is dropped;
// closing it quits the game.
class ScriptWindowView final : public SessionWindow {
  public:
    // Relative screenshot paths are taken from `dataDir`.
    ScriptWindowView(engine::SdlWindow& window, HeadlessSession& session,
                     std::filesystem::path dataDir);
    ~ScriptWindowView() override;

    // After each frame the session runs.
    void ShowFrame();
    std::string SaveScreenshot(const std::filesystem::path& file) override;

  private:
    engine::SdlWindow& window_;
    HeadlessSession& session_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::UiRenderer> ui_;
};

}  // namespace app
