/*
 * Checks how taps and pointer input find a widget and press it. Buttons are built under a canvas,
 * and their click calls land in a probe component that keeps the numbers it receives. UiInput is
 * driven by object, by screen point, and through InputState with frames stepped on a manual clock.
 * The tests look at both the object reported as hit and the numbers recorded, because a tap can
 * hit a widget without clicking it.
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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Keeps the arguments in order of arrival. As the buttons within a test carry different numbers,
// the list shows which were clicked, how often and in what order.
class UiTapProbe : public Component {
  public:
    std::vector<int> received;
    void Record(int value) { received.push_back(value); }
};

// A button's click call names its target method as a string, so Record has to be registered under
// the same name that MakeButton uses.
HT_REFLECT(UiTapProbe, Component) {
    type.Method("Record", &UiTapProbe::Record);
}

// A 1280x720 canvas at scale 1: canvas units are screen points, (640, 360) is the centre.
class UiTapTest : public ::testing::Test {
  protected:
    UiTapTest() {
        canvasObject_ = &world_.CreateObject("Canvas");
        canvas_ = &canvasObject_->AddComponent<Canvas>();
        probe_ = &world_.CreateObject("Probe").AddComponent<UiTapProbe>();
    }

    // Positions are offsets from the parent's centre, as the anchors are left at their defaults.
    // On the canvas, {300, 0} with size {200, 100} covers x from 840 to 1040 and y from 310 to
    // 410. Siblings made later lie on top of earlier ones.
    GameObject& Widget(const std::string& name, GameObject& parent, Vector2 position,
                       Vector2 size) {
        GameObject& object = world_.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        object.AddComponent<Image>();
        return object;
    }
    // A button that records `argument` on the probe when clicked.
    Button& MakeButton(const std::string& name, GameObject& parent, int argument,
                       Vector2 position = {0, 0}, Vector2 size = {200, 100}) {
        auto& button = Widget(name, parent, position, size).AddComponent<Button>();
        button.onClick.calls.push_back(MethodCall{probe_, "Record", Value(argument)});
        return button;
    }

    // The order of these members matters: the world is built on the clock, the stepper on both,
    // and `ui_` is fetched from the world, and C++ initialises members in the order they are
    // declared.
    ManualClock clock_;
    World world_{clock_};
    testing_support::StepClock frames_{clock_, world_};
    UiInput& ui_ = world_.Service<UiInput>();
    GameObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
    UiTapProbe* probe_ = nullptr;
};

TEST_F(UiTapTest, TappingAButtonByObjectCallsItsMethodWithItsArgument) {
    Button& button = MakeButton("Play", *canvasObject_, 3);
    // Starts out non-empty so that the last check proves a successful tap clears the reason and
    // doesn't merely leave it alone.
    std::string reason = "stale";
    EXPECT_TRUE(ui_.Tap(button.gameObject(), &reason));
    EXPECT_EQ(probe_->received, std::vector<int>{3});
    EXPECT_EQ(reason, "");
}

TEST_F(UiTapTest, TapByObjectRefusesWidgetsThePlayerCouldNotPress) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*lock)(Button&);
        const char* reason;
    };
    const Case cases[] = {
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); }, "is inactive"},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, "is disabled"},
        {"not interactable", [](Button& b) { b.interactable = false; }, "not interactable"},
        {"group locked",
         [](Button& b) {
             b.gameObject().parent()->AddComponent<CanvasGroup>().interactable = false;
         },
         "CanvasGroup above"},
        {"group lets taps through",
         [](Button& b) {
             b.gameObject().parent()->AddComponent<CanvasGroup>().blocksRaycasts = false;
         },
         "lets taps through"},
        {"canvas disabled",
         [](Button& b) {
             // Two parents up, past the case's own panel, is the canvas that the cases share. This
             // is the one lock that outlives the panel, so the loop has to undo it.
             b.gameObject().parent()->parent()->GetComponent<Canvas>()->SetEnabled(false);
         },
         "Canvas above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case keeps a CanvasGroup added by one lock from affecting the next
        // button.
        GameObject& panel = world_.CreateObject(std::string("Panel ") + c.name, canvasObject_);
        Button& button = MakeButton("Button", panel, 7);
        c.lock(button);
        std::string reason;
        EXPECT_FALSE(ui_.Tap(button.gameObject(), &reason));
        // Only a telling part of the reason is compared, so the wording around it may change.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(probe_->received.empty());
        // Puts the shared canvas back in order after the case that disables it; after the other
        // cases it changes nothing.
        canvas_->SetEnabled(true);
        world_.DestroyImmediate(panel);
    }
    std::string reason;
    EXPECT_FALSE(ui_.Tap(Widget("Label", *canvasObject_, {0, 0}, {10, 10}), &reason));
    EXPECT_NE(reason.find("has no Button"), std::string::npos) << reason;
}

// Lower covers x from 540 to 740 and Upper from 590 to 790, so 650 lies in both and 560 in Lower
// alone. Moving Upper to sibling index 0 turns the order round, and the same point then hits
// Lower.
TEST_F(UiTapTest, TapAtPointHitsTheTopmostWidget) {
    Button& lower = MakeButton("Lower", *canvasObject_, 1);
    Button& upper = MakeButton("Upper", *canvasObject_, 2, {50, 0});
    EXPECT_EQ(ui_.TapAt({650, 360}), &upper.gameObject());  // overlap: the later sibling
    EXPECT_EQ(ui_.TapAt({560, 360}), &lower.gameObject());  // only the lower one is here
    upper.gameObject().SetSiblingIndex(0);
    EXPECT_EQ(ui_.TapAt({650, 360}), &lower.gameObject());
    // Empty canvas gives null and records nothing, which is why the list below holds three numbers
    // after four taps.
    EXPECT_EQ(ui_.TapAt({10, 10}), nullptr);
    EXPECT_EQ(probe_->received, (std::vector<int>{2, 1, 1}));

    // Another canvas sorted above wins even though it comes first in the hierarchy.
    GameObject& overlay = world_.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;
    // Placed first in the hierarchy the overlay would lose by order alone, so only its
    // sortingOrder can explain the win.
    overlay.SetSiblingIndex(0);
    Button& popup = MakeButton("Popup", overlay, 9);
    EXPECT_EQ(ui_.TapAt({650, 360}), &popup.gameObject());
    EXPECT_EQ(probe_->received.back(), 9);
}

// There are two ways to lock a button. Without `interactable`, on the button or on a group above
// it, the button is still hit and returned but nothing is called. Without `blocksRaycasts` it
// isn't hit at all, and the tap goes to whatever lies beneath.
TEST_F(UiTapTest, TapAtRespectsInteractableAndRaycastBlocking) {
    MakeButton("Back", *canvasObject_, 1);
    GameObject& front = world_.CreateObject("Front", canvasObject_);
    Button& cover = MakeButton("Cover", front, 2);

    cover.interactable = false;  // still on top: it swallows the tap
    EXPECT_EQ(ui_.TapAt({640, 360}), &cover.gameObject());
    EXPECT_TRUE(probe_->received.empty());

    cover.interactable = true;
    front.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(ui_.TapAt({640, 360}), &cover.gameObject());
    EXPECT_TRUE(probe_->received.empty());

    front.GetComponent<CanvasGroup>()->blocksRaycasts = false;  // taps pass through to Back
    // The group is still not interactable here, yet that no longer matters: Cover isn't hit, so
    // Back gets the click.
    ui_.TapAt({640, 360});
    EXPECT_EQ(probe_->received, std::vector<int>{1});
}

TEST_F(UiTapTest, ATapOnAButtonsLabelPressesTheButton) {
    Button& button = MakeButton("Buy", *canvasObject_, 4);
    GameObject& label = Widget("Label", button.gameObject(), {0, 0}, {100, 40});
    label.AddComponent<Text>().text = "BUY";
    // The object returned is the one under the point, the label, while the click goes to the
    // button that the label is a child of.
    EXPECT_EQ(ui_.TapAt({640, 360}), &label);
    EXPECT_EQ(probe_->received, std::vector<int>{4});
}

TEST_F(UiTapTest, PointerPressAndReleaseOverTheSameWidgetClickIt) {
    MakeButton("Left", *canvasObject_, 1, {-300, 0});
    MakeButton("Right", *canvasObject_, 2, {300, 0});
    InputState& input = world_.Service<InputState>();

    input.MoveMouse({340, 360});
    input.PressMouseButton(0);
    frames_.Frames(1);
    EXPECT_TRUE(probe_->received.empty());  // a click is taken on release
    input.ReleaseMouseButton(0);
    frames_.Frames(1);
    EXPECT_EQ(probe_->received, std::vector<int>{1});

    // The pointer is still over Left from the first click, so the press belongs to Left and the
    // release to Right. Neither may be clicked, and the list stays as it was.
    input.PressMouseButton(0);
    frames_.Frames(1);
    input.MoveMouse({940, 360});  // slides off onto the other button before letting go
    input.ReleaseMouseButton(0);
    frames_.Frames(2);
    EXPECT_EQ(probe_->received, std::vector<int>{1});

    // The touch begins and ends with no frame in between and must still count as a click.
    input.Touch(0, TouchPhase::Began, {940, 360});
    input.Touch(0, TouchPhase::Ended, {940, 360});
    frames_.Frames(2);
    EXPECT_EQ(probe_->received, (std::vector<int>{1, 2}));
}

}  // namespace

// Follows the same path as a click, from the topmost widget under the pointer to the button it
// belongs to. Null means a click there would press nothing, which is stricter than TapAt: that one
// also returns widgets that are hit but locked.
TEST_F(UiTapTest, HoveredIsTheWidgetAClickAtThePointerWouldPress) {
    Button& play = MakeButton("Play", *canvasObject_, 1);
    Widget("Label", play.gameObject(), {0, 0}, {100, 40});  // a child image over the button
    Button& quit = MakeButton("Quit", *canvasObject_, 2, {300, 0});
    InputState& input = world_.Service<InputState>();
    auto hoveredAt = [&](Vector2 point) {
        input.MoveMouse(point);
        frames_.Frames(1);
        return ui_.Hovered();
    };
    EXPECT_EQ(hoveredAt({640, 360}), &play);  // over the child: the button it belongs to
    EXPECT_EQ(hoveredAt({940, 360}), &quit);
    EXPECT_EQ(hoveredAt({100, 100}), nullptr);
    quit.interactable = false;
    EXPECT_EQ(hoveredAt({940, 360}), nullptr);
    // Created last and as large as the canvas, this plain image lies over Play and has no button
    // of its own, so Play can no longer be reached.
    Widget("Cover", *canvasObject_, {0, 0}, {1280, 720});
    EXPECT_EQ(hoveredAt({640, 360}), nullptr);
}
