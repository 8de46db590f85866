/*
 * Keeps one panel and label, built on first use and then reused, so a new text overwrites the
 * current one and restarts its time. ShowText sets a deadline on the world's clock, and BeginFrame
 * hides the panel once it is reached.
 */
#include "packages/toast/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/overlay/OverlayBuilder.h"

namespace {

constexpr int kToastSortingOrder = 99;

}  // namespace

Toast::Toast(engine::World& world) : WorldService(world) {}

void Toast::Show(const std::string& text, bool longDuration) {
    if (engine::World* world = engine::World::Current())
        world->Service<Toast>().ShowText(text, longDuration);
}

bool Toast::visible() const {
    // The panel is kept while hidden, so a non-null pointer alone does not mean it is on screen.
    return notice_ && !notice_->destroyed() && notice_->activeSelf();
}

void Toast::Build() {
    engine::GameObject& root = OverlayBuilder::Canvas(world(), kCanvasName, kToastSortingOrder);
    notice_ = &OverlayBuilder::Panel(root, "Toast", {0.0f, -250.0f}, {520.0f, 60.0f},
                                     {0.15f, 0.15f, 0.15f, 0.9f});
    notice_->GetComponent<engine::Image>()->raycastTarget = false;
    label_ = &OverlayBuilder::Label(*notice_, "Text", "", {0.0f, 0.0f}, {500.0f, 60.0f}, 26);
    label_->raycastTarget = false;
}

void Toast::ShowText(const std::string& text, bool longDuration) {
    // Build sets notice_ and label_ together, so a destroyed panel never leaves an old label in
    // use.
    if (!notice_ || notice_->destroyed()) Build();
    shown_.push_back(text);
    label_->text = text;
    notice_->SetActive(true);
    const double seconds = longDuration ? kLongSeconds : kShortSeconds;
    // The deadline is in microseconds: 3.5 s adds 3,500,000.
    hideAtMicros_ = world().clock().NowMicros() + static_cast<int64_t>(seconds * 1e6);
    engine::Log::Info("toast: " + text);
}

void Toast::BeginFrame() {
    if (visible() && world().clock().NowMicros() >= hideAtMicros_) notice_->SetActive(false);
}
