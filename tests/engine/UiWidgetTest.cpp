/*
 * Checks the state and layout that the UI widgets work out for themselves: rectangles, canvas
 * scale, group opacity, fill amounts, slider and toggle values, plain text and particle playback.
 * Most tests build a small tree under one canvas, set fields directly or through reflection as
 * scene data would, and read the result back at once. Only the particle test needs frames to pass.
 * Change events are heard twice, by a probe called by method name and by a C++ listener, and both
 * must get the same values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// Records what the value events deliver. The calls are bound with an empty Value(), and what
// arrives here is the widget's new value.
class UiValueProbe : public Component {
  public:
    std::vector<float> volumes;
    std::vector<bool> flags;
    void Volume(float v) { volumes.push_back(v); }
    void Flag(bool on) { flags.push_back(on); }
};

// The names are what a MethodCall looks up, so they have to match the strings used when the events
// are bound.
HT_REFLECT(UiValueProbe, Component) {
    type.Method("Volume", &UiValueProbe::Volume);
    type.Method("Flag", &UiValueProbe::Flag);
}

// Writes a field by name, the way loaded scene data reaches a component, and so goes round the C++
// setters. The setter returns an error text, empty on success. A missing field ends only this
// helper, as ASSERT returns from the function it stands in, and the calling test carries on.
void SetField(Component& c, const char* field, const Value& v) {
    const FieldInfo* info = c.Type().FindField(field);
    ASSERT_NE(info, nullptr) << field;
    EXPECT_EQ(info->set(c, v), "");
}

class UiWidgetTest : public ::testing::Test {
  protected:
    UiWidgetTest() {
        canvasObject_ = &world_.CreateObject("Canvas");
        canvasObject_->AddComponent<Canvas>();
        probe_ = &world_.CreateObject("Probe").AddComponent<UiValueProbe>();
    }

    // Declared in the order they depend on each other: the world takes the clock, and the stepper
    // takes both.
    ManualClock clock_;
    World world_{clock_};
    testing_support::StepClock frames_{clock_, world_};
    GameObject* canvasObject_ = nullptr;
    UiValueProbe* probe_ = nullptr;
};

// Y grows upwards. The panel is 1280 - 40 by 720 - 40 and starts at (20, 20), so its top-right
// corner is (1260, 700). The badge hangs its own top-right corner 10 in from there, at (1250,
// 690), and its size of 50 by 30 puts its origin at (1200, 660).
TEST_F(UiWidgetTest, RectTransformsLayOutInsideTheirParentsAndScaleWithTheScreen) {
    GameObject& panel = world_.CreateObject("Panel", canvasObject_);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};  // stretched over the canvas, inset by 20 on each side
    panelRect.anchorMax = {1, 1};
    panelRect.sizeDelta = {-40, -40};
    GameObject& loose = world_.CreateObject("Group", &panel);  // no rect: passes it through
    GameObject& badge = world_.CreateObject("Badge", &loose);
    auto& badgeRect = badge.AddComponent<RectTransform>();
    badgeRect.anchorMin = badgeRect.anchorMax = {1, 1};  // top-right corner
    badgeRect.pivot = {1, 1};
    badgeRect.sizeDelta = {50, 30};
    badgeRect.anchoredPosition = {-10, -10};

    EXPECT_EQ(panelRect.ScreenRect(), (Rect{20, 20, 1240, 680}));
    EXPECT_EQ(badgeRect.ScreenRect(), (Rect{1200, 660, 50, 30}));

    // Twice the reference resolution: same layout in canvas units, twice the screen points.
    world_.Service<Device>().facts().screenWidth = 2560;
    world_.Service<Device>().facts().screenHeight = 1440;
    // No frame has run since the screen changed, so both rectangles are worked out from the
    // current size when asked for. The scale is now 2, and only the screen rectangle doubles.
    EXPECT_EQ(badgeRect.CanvasRect(), (Rect{1200, 660, 50, 30}));
    EXPECT_EQ(badgeRect.ScreenRect(), (Rect{2400, 1320, 100, 60}));
}

// Expand takes the smaller of the two ratios to the 1280x720 reference, so the reference always
// fits. For 1024x768 they are 0.8 and about 1.07; 0.8 wins, and the canvas is 768 / 0.8 = 960
// units high. For 2400x1080 they are 1.875 and 1.5; 1.5 wins, and the width is 2400 / 1.5 = 1600.
TEST_F(UiWidgetTest, AnExpandingCanvasKeepsTheWholeReferenceOnEveryScreen) {
    auto& canvas = *canvasObject_->GetComponent<Canvas>();
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Case {
        int width, height;
        float scale, unitsWide, unitsHigh;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 1280, 720},   // the reference itself
        {1024, 768, 0.8f, 1280, 960},   // 4:3: room above and below
        {2400, 1080, 1.5f, 1600, 720},  // 20:9: room at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world_.Service<Device>().facts().screenWidth = c.width;
        world_.Service<Device>().facts().screenHeight = c.height;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas.size().x, c.unitsWide);
        EXPECT_FLOAT_EQ(canvas.size().y, c.unitsHigh);
    }
}

TEST_F(UiWidgetTest, CanvasGroupOpacityMultipliesDownTheTree) {
    GameObject& menu = world_.CreateObject("Menu", canvasObject_);
    GameObject& panel = world_.CreateObject("Panel", &menu);
    auto& image = world_.CreateObject("Icon", &panel).AddComponent<Image>();
    image.color = Color(1, 1, 1, 0.8f);
    auto& outer = menu.AddComponent<CanvasGroup>();
    auto& inner = panel.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    // The image's own alpha takes part too: 0.8 * 0.5 * 0.5 = 0.2. Once the inner group ignores
    // its parents, the outer factor drops out and 0.4 is left.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);

    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
    inner.SetEnabled(false);  // a disabled group has no say
    // The same 0.4 by another route: the disabled group loses its alpha and its ignoreParentGroups
    // together, so the outer 0.5 counts again. Setting the outer alpha to 0 next proves it, since
    // the result follows.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
    outer.alpha = 0.0f;  // hidden for a cut-scene
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.0f);
}

// The limits hold on both ways in, the setter and the reflected field, so code that draws the bar
// can rely on a value from 0 to 1.
TEST_F(UiWidgetTest, ImageFillAmountStaysBetweenZeroAndOne) {
    auto& bar = world_.CreateObject("FuelBar", canvasObject_).AddComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    bar.SetFillAmount(-0.25f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
    bar.SetFillAmount(0.6f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
    SetField(bar, "fillAmount", Value(3.0f));  // scene data out of range reads clamped too
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
}

TEST_F(UiWidgetTest, SliderValueIsClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 100, false, 55.5f, 55.5f}, {0, 100, false, 140, 100}, {0, 100, false, -3, 0},
        {0, 100, true, 55.4f, 55},     {0, 100, true, 55.6f, 56}, {0, 1, false, 0.23f, 0.23f},
        {2, 5, true, 9.0f, 5},
    };
    auto& slider = world_.CreateObject("Volume", canvasObject_).AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set);
        // One slider serves the whole table, so the range and the rounding have to be in place
        // before SetValue applies them.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }

    // Scene data may set the value before the range: it reads within the range either way.
    auto& loaded = world_.CreateObject("Loaded", canvasObject_).AddComponent<Slider>();
    SetField(loaded, "value", Value(55.0f));
    // The range still ends at its default of 1, so 55 reads as 1. The raw 55 is kept, however, and
    // shows once the maximum is raised to 100. Clamping it for good on writing would lose the
    // value whenever a scene lists it first.
    EXPECT_FLOAT_EQ(loaded.value(), 1.0f);
    SetField(loaded, "maxValue", Value(100.0f));
    EXPECT_FLOAT_EQ(loaded.value(), 55.0f);
    EXPECT_FLOAT_EQ(loaded.normalizedValue(), 0.55f);
}

// Listeners hear the value as stored and not as asked for: 250 is reported as 100. The silent
// setter changes the value to 10 but adds nothing to either list.
TEST_F(UiWidgetTest, SliderNotifiesEachChangeOnceWithTheNewValue) {
    auto& slider = world_.CreateObject("Volume", canvasObject_).AddComponent<Slider>();
    slider.maxValue = 100;
    slider.onValueChanged.calls.push_back(MethodCall{probe_, "Volume", Value()});
    std::vector<float> heard;
    slider.AddValueListener([&](float v) { heard.push_back(v); });

    slider.SetValue(40);
    slider.SetValue(40);  // no change, no news
    slider.SetValue(250);
    slider.SetValueWithoutNotify(10);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    EXPECT_EQ(probe_->volumes, (std::vector<float>{40, 100}));
    EXPECT_EQ(heard, (std::vector<float>{40, 100}));

    // A tap three quarters of the way across sets three quarters of the range.
    auto& rect = slider.gameObject().AddComponent<RectTransform>();
    rect.sizeDelta = {400, 40};  // x from 440 to 840 on the 1280-wide canvas
    // A tap by object lands on the widget's centre, x = 640, which is halfway along the track and
    // gives 50. For the point below, (740 - 440) / 400 = 0.75 gives 75.
    EXPECT_TRUE(world_.Service<UiInput>().Tap(slider.gameObject()));
    EXPECT_FLOAT_EQ(slider.value(), 50);
    world_.Service<UiInput>().TapAt({740, 360});
    EXPECT_FLOAT_EQ(slider.value(), 75);
}

TEST_F(UiWidgetTest, SliderFillSpansTheTrackUpToTheValue) {
    GameObject& track = world_.CreateObject("Bar", canvasObject_);
    track.AddComponent<RectTransform>().sizeDelta = {400, 20};
    auto& slider = track.AddComponent<Slider>();
    auto& fill = world_.CreateObject("Fill", &track).AddComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};  // as drawn in the editor: the whole track
    fill.sizeDelta = {0, 0};
    slider.fillRect = &fill;
    // The fill rect was assigned after the component was added, so waking the slider by hand is
    // what fits the fill to the current value. That value is 0, hence no width.
    slider.Awake();  // scene data sets the fields before the object wakes
    EXPECT_FLOAT_EQ(fill.CanvasRect().width, 0.0f);

    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill.CanvasRect().width, 100.0f);
    // The fill grows from the left edge of the track: at 0.25 it is 0.25 * 400 = 100 wide and
    // still starts where the track does.
    EXPECT_FLOAT_EQ(fill.CanvasRect().x, track.GetComponent<RectTransform>()->CanvasRect().x);
    // Silent means only that listeners aren't told; the fill must follow all the same.
    slider.SetValueWithoutNotify(1.0f);
    EXPECT_FLOAT_EQ(fill.CanvasRect().width, 400.0f);
}

TEST_F(UiWidgetTest, ToggleNotifiesOncePerChange) {
    auto& toggle = world_.CreateObject("Music", canvasObject_).AddComponent<Toggle>();
    toggle.onValueChanged.calls.push_back(MethodCall{probe_, "Flag", Value()});
    std::vector<bool> heard;
    toggle.AddValueListener([&](bool on) { heard.push_back(on); });

    // The steps below count on a toggle that starts on, so the test stops here if that default
    // changes.
    ASSERT_TRUE(toggle.isOn());
    toggle.SetIsOn(true);  // already on
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(world_.Service<UiInput>().Tap(toggle.gameObject()));  // a tap flips it
    EXPECT_FALSE(toggle.isOn());
    // The first false comes from SetIsOn and the second from the tap. The silent switch back to on
    // lies between them, so the tap is a real change although the last value heard was also false.
    EXPECT_EQ(probe_->flags, (std::vector<bool>{false, false}));
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

// Only known tags are dropped. A lone angle bracket, an unknown tag and a tag that is never closed
// with '>' stay as typed, so ordinary text with '<' in it isn't eaten.
TEST(UiTextTest, PlainTextDropsRichTextTagsOnly) {
    struct Case {
        const char* rich;
        const char* plain;
    };
    const Case cases[] = {
        {"<color=white>Pass through all the </color><color=Yellow>checkpoints</color>"
         "<color=white>.</color>",
         "Pass through all the checkpoints."},
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<size=20>Big</size><color=#ff0000>red</color>", "Bigred"},
        {"a < b > c", "a < b > c"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"unclosed <b", "unclosed <b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::StripRichText(c.rich), c.plain) << c.rich;

    Text label;
    label.text = "<b>5</b> coins";
    EXPECT_EQ(label.PlainText(), "5 coins");
    label.supportRichText = false;  // the tags are then part of the text
    EXPECT_EQ(label.PlainText(), "<b>5</b> coins");
}

// A one-shot system lives for its duration plus the lifetime of its last particles, here 1 + 0.5 =
// 1.5 s. At 60 frames a second, 61 frames are about 1.02 s, when emission has ended, and 30 more
// reach about 1.52 s, when playback has ended too. Pausing and stopping the parent carry over to
// the child system.
TEST_F(UiWidgetTest, OneShotParticleSystemPlaysForItsDurationAndLifetime) {
    GameObject& effect = world_.CreateObject("Portal");
    auto& system = effect.AddComponent<ParticleSystem>();  // plays on awake
    auto& sparks = world_.CreateObject("Sparks", &effect).AddComponent<ParticleSystem>();
    system.loop = false;
    system.duration = 1.0f;
    system.startLifetime = 0.5f;
    ASSERT_TRUE(system.isPlaying());

    system.Pause();
    frames_.Frames(30);
    EXPECT_TRUE(system.isPaused());
    EXPECT_TRUE(sparks.isPaused());
    // Thirty frames have gone by, but paused time doesn't count, so the full duration is still
    // ahead when Play resumes.
    EXPECT_FLOAT_EQ(system.time(), 0.0f);

    system.Play();
    frames_.Frames(61);  // just over a second: emission over, particles still alive
    EXPECT_TRUE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    frames_.Frames(30);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(sparks.isPlaying());  // loops by default

    // The parent has already run out by itself, yet stopping it must still reach the looping
    // child.
    system.Stop();
    EXPECT_TRUE(sparks.isStopped());
}

}  // namespace
