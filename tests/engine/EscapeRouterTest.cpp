/*
 * Sends Escape and gamepad presses through the input state and checks which marked button gets
 * clicked. The fixture stacks a pause button, a back button and a dialog's close button, and each
 * reports by reflection to one EscapeProbe. The probe notes the click and deactivates the object
 * that the button closes, which uncovers the next button for the next press. Where no click is
 * needed, a test asks EscapeRouter for its target directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EscapeButton.h"
#include "engine/ui/EscapeRouter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Records which button Escape clicked and closes what that button closes.
class EscapeProbe : public Component {
  public:
    std::vector<std::string> clicked;
    // An empty name stands for a button that closes nothing: it is noted as "pause" and no object
    // is looked up.
    void Clicked(std::string closes) {
        clicked.push_back(closes.empty() ? "pause" : closes);
        if (GameObject* o = closes.empty() ? nullptr : world().Find(closes)) o->SetActive(false);
    }
};

// The buttons name their handler as the string "Clicked", so the method has to be registered under
// exactly that name.
HT_REFLECT(EscapeProbe, Component) {
    type.Method("Clicked", &EscapeProbe::Clicked);
}

// A town HUD with its pause button (canvas order 0), and over it a menu screen with a back
// button (order 5) and a dialog on that screen, later in its hierarchy, with an opaque backdrop.
class EscapeRouterTest : public ::testing::Test {
  protected:
    EscapeRouterTest() {
        // The probe comes first because each MarkedButton stores the pointer in its click call.
        // Likewise a screen or dialog must exist before the button that closes it.
        probe_ = &world_.CreateObject("Probe").AddComponent<EscapeProbe>();
        hud_ = &Screen("Hud", 0);
        menu_ = &Screen("Menu", 5);
        pause_ = &MarkedButton("PauseButton", *hud_, {560, 300}, nullptr);
        back_ = &MarkedButton("BackButton", *menu_, {-560, 300}, menu_);
        // Measured about its centre the panel reaches 640 units sideways and 360 up and down. It
        // therefore covers the back button, which spans x -630 to -490 and y 270 to 330.
        dialog_ = &Panel("Dialog", *menu_, {0, 0}, {1280, 720});
        close_ = &MarkedButton("CloseButton", *dialog_, {0, -200}, dialog_);
    }

    GameObject& Screen(const std::string& name, int order) {
        GameObject& object = world_.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = order;
        return object;
    }
    GameObject& Panel(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
        GameObject& object = world_.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        object.AddComponent<Image>();
        return object;
    }
    Button& MarkedButton(const std::string& name, GameObject& parent, Vector2 position,
                         GameObject* closes) {
        GameObject& object = Panel(name, parent, position, {140, 60});
        object.AddComponent<EscapeButton>();
        auto& button = object.AddComponent<Button>();
        // The name is taken now, while the fixture is built, so renaming the object later would
        // leave the call with the old one.
        button.onClick.calls.push_back(
            MethodCall{probe_, "Clicked", Value(closes ? closes->name() : std::string())});
        return button;
    }
    // The release gets a frame of its own, so that the next call counts as a new press and not as
    // the key still being held.
    void PressEscape() {
        input_.PressKey(KeyCode::Escape);
        frames_.Frames(1);
        input_.ReleaseKey(KeyCode::Escape);
        frames_.Frames(1);
    }

    ManualClock clock_;
    World world_{clock_};
    testing_support::StepClock frames_{clock_, world_};
    // Fetched from the world while the members are being built, so it has to stay below world_.
    InputState& input_ = world_.Service<InputState>();
    EscapeProbe* probe_ = nullptr;
    GameObject *hud_ = nullptr, *menu_ = nullptr, *dialog_ = nullptr;
    Button *pause_ = nullptr, *back_ = nullptr, *close_ = nullptr;
};

TEST_F(EscapeRouterTest, EscapeClosesTheTopDialogThenGoesBackThenPauses) {
    frames_.Frames(1);
    PressEscape();
    PressEscape();
    PressEscape();
    EXPECT_EQ(probe_->clicked, (std::vector<std::string>{"Dialog", "Menu", "pause"}));
    EXPECT_FALSE(dialog_->activeSelf());
    EXPECT_FALSE(menu_->activeSelf());
}

TEST_F(EscapeRouterTest, HoldingEscapeClicksOncePerPress) {
    frames_.Frames(1);
    input_.PressKey(KeyCode::Escape);
    frames_.Frames(5);
    // The first click already uncovers the back button. If the held key counted again on any of
    // the other four frames, "Menu" would follow.
    EXPECT_EQ(probe_->clicked, std::vector<std::string>{"Dialog"});
}

TEST_F(EscapeRouterTest, TheGamepadStartButtonGoesBackToo) {
    frames_.Frames(1);
    input_.PressGamepadButton(GamepadButton::Start);
    frames_.Frames(1);
    EXPECT_EQ(probe_->clicked, std::vector<std::string>{"Dialog"});
}

TEST_F(EscapeRouterTest, PassesOverMarkedButtonsAPlayerCouldNotClick) {
    frames_.Frames(1);
    EscapeRouter& router = world_.Service<EscapeRouter>();
    // A dialog with no escape button of its own: what lies under its backdrop stays put.
    close_->gameObject().SetActive(false);
    // The dialog's backdrop still covers the back and pause buttons, so hiding its close button
    // leaves no target at all.
    EXPECT_EQ(router.Target(), nullptr);
    PressEscape();
    EXPECT_TRUE(probe_->clicked.empty());

    // A button that cannot be pressed is passed over, down to the next screen's.
    dialog_->SetActive(false);
    back_->interactable = false;
    EXPECT_EQ(router.Target(), pause_);
    back_->interactable = true;
    // Here the button itself can be pressed again, and only its marker is off. That alone is
    // enough to pass it over.
    back_->gameObject().GetComponent<EscapeButton>()->SetEnabled(false);
    EXPECT_EQ(router.Target(), pause_);
}

}  // namespace
