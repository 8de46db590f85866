#include "app/ScriptWindowView.h"

#include <system_error>

#include "app/HeadlessSession.h"
#include "app/WindowFrame.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiRenderer.h"

namespace app {

ScriptWindowView::ScriptWindowView(engine::SdlWindow& window, HeadlessSession& session,
                                   std::filesystem::path dataDir)
    : window_(window),
      session_(session),
      dataDir_(std::move(dataDir)),
      ui_(std::make_unique<engine::UiRenderer>()) {}

ScriptWindowView::~ScriptWindowView() = default;

void ScriptWindowView::ShowFrame() {
    if (window_.PumpEvents().closeRequested) session_.Quit();
    // A script's "device screen W H" resizes the window too, so it shows that screen.
    const engine::DeviceFacts& facts = session_.world().Service<engine::Device>().facts();
    if (facts.screenWidth != window_.pixelWidth() || facts.screenHeight != window_.pixelHeight())
        window_.Resize(facts.screenWidth, facts.screenHeight);
    WindowFrame::Draw(session_.world(), window_, *ui_);
    window_.Swap();
}

std::string ScriptWindowView::SaveScreenshot(const std::filesystem::path& file) {
    if (file.extension() != ".png")
        return "a screenshot is a PNG file: " + file.string() + " should end in .png";
    const std::filesystem::path target = file.is_absolute() ? file : dataDir_ / file;
    std::error_code ignored;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ignored);
    // The frame the script ran last, drawn again: the swap has taken the one shown. It shows
    // the screens as they are, not halfway through fading in.
    ui_->FinishTransitions();
    WindowFrame::Draw(session_.world(), window_, *ui_);
    std::string error;
    if (!window_.SaveScreenshot(target, error)) return error;
    return {};
}

}  // namespace app
