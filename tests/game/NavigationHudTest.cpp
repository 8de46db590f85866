// The HUD navigation system: registering elements as they are enabled and disabled, and
// placing on-screen indicators over objects in view or on the screen's edge, with the
// distance, for objects out of view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/navigation/HudNavigationElement.h"
#include "packages/navigation/HudNavigationSystem.h"
#include "packages/navigation/MinimapCanvasController.h"

using namespace engine;

namespace {

// The player camera stands at the origin looking north (+z) on a 1280x720 screen; edge
// indicators keep 40 points from the edge.
class NavigationHudTest : public ::testing::Test {
  protected:
    NavigationHudTest() {
        GameObject& canvas = world_.CreateObject("NavigationCanvas");
        canvas.AddComponent<Canvas>();
        indicatorRoot_ = &canvas.AddComponent<RectTransform>();
        camera_ = &world_.CreateObject("TpsCamera").AddComponent<Camera>();
        player_ = &world_.CreateObject("TPSPlayer").transform();
        // The player stands two units behind the camera, so a distance taken from the player
        // differs from one taken from the camera. The 96 m label below depends on this gap.
        player_->SetPosition({0, 0, -2});
        GameObject& hud = world_.CreateObject("hud");
        system_ = &hud.AddComponent<HudNavigationSystem>();
        system_->playerCamera = camera_;
        system_->playerTransform = player_;
        system_->indicatorRoot = indicatorRoot_;
        system_->screenEdgePadding = 40.0f;
    }

    // The world owns the object, and the reference is good only until it is destroyed there. The
    // offset is zeroed so the indicator aims at `at` itself and expected screen points follow from
    // that position alone.
    HudNavigationElement& Element(const char* name, Vector3 at) {
        GameObject& object = world_.CreateObject(name);
        object.transform().SetPosition(at);
        auto& element = object.AddComponent<HudNavigationElement>();
        element.showIndicator = true;
        element.indicatorOffset = Vector3::Zero();
        return element;
    }
    void Frame() {
        // Time moves only by this call, 20 ms a frame, so a test's result does not depend on how
        // fast it runs.
        clock_.AdvanceMicros(20000);
        world_.Step();
    }
    // Gives null when no such child exists; tests use that to check that an indicator is gone.
    GameObject* IndicatorOf(const char* name) const {
        return indicatorRoot_->gameObject().FindChild(std::string(name) + " Indicator");
    }

    // Must stay declared before world_, which is built from it. Members are destroyed in reverse
    // order, so the clock also outlives the world.
    ManualClock clock_;
    World world_{clock_};
    RectTransform* indicatorRoot_ = nullptr;
    Camera* camera_ = nullptr;
    Transform* player_ = nullptr;
    HudNavigationSystem* system_ = nullptr;
};

TEST_F(NavigationHudTest, AnObjectInViewGetsItsIndicatorOverItWithoutDistance) {
    HudNavigationElement& element = Element("Checkpoint", {0, 0, 10});
    Frame();
    EXPECT_TRUE(element.indicatorVisible());
    EXPECT_TRUE(element.indicatorOnScreen());
    // A point straight ahead falls on the middle of the screen: 1280 / 2 = 640 and 720 / 2 = 360.
    EXPECT_NEAR(element.indicatorScreenPosition().x, 640.0f, 1e-2f);
    EXPECT_NEAR(element.indicatorScreenPosition().y, 360.0f, 1e-2f);
    GameObject* indicator = IndicatorOf("Checkpoint");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetComponent<RectTransform>()->anchoredPosition,
              element.indicatorScreenPosition());
    EXPECT_FALSE(indicator->FindChild("Distance")->activeSelf());
}

struct EdgeCase {
    const char* where;
    Vector3 at;
    Vector2 expected;  // screen points; NAN: any along that edge
};

// With 40 points of padding the indicator may lie between 40 and 1240 across and between 40 and
// 680 up, y growing upwards. An object level with the camera but far to the right therefore sits
// at (1240, 360), and one exactly behind, which has no side of its own, goes to the bottom middle.
TEST_F(NavigationHudTest, AnObjectOutOfViewSitsOnTheScreenEdgeOnItsSide) {
    const float any = NAN;
    const EdgeCase cases[] = {
        {"right", {100, 0, 10}, {1240, 360}},         {"left", {-100, 0, 10}, {40, 360}},
        {"above", {0, 100, 10}, {640, 680}},          {"below", {0, -100, 10}, {640, 40}},
        {"behind, right", {20, 0, -10}, {1240, any}}, {"behind, left", {-20, 0, -10}, {40, any}},
        {"straight behind", {0, 0, -50}, {640, 40}},
    };
    // One element is moved through the cases, so each frame has to replace the position left by
    // the case before.
    HudNavigationElement& element = Element("Car", {});
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.where);
        element.transform().SetPosition(c.at);
        Frame();
        EXPECT_FALSE(element.indicatorOnScreen());
        const Vector2 got = element.indicatorScreenPosition();
        // NaN compares unequal to everything, so an open coordinate has to be skipped here;
        // EXPECT_NEAR would fail on it.
        if (!std::isnan(c.expected.x)) {
            EXPECT_NEAR(got.x, c.expected.x, 0.05f);
        }
        if (!std::isnan(c.expected.y)) {
            EXPECT_NEAR(got.y, c.expected.y, 0.05f);
        }
        // For the two cases with an open height this range is the only check on y.
        EXPECT_GE(got.y, 40.0f - 0.05f);
        EXPECT_LE(got.y, 680.0f + 0.05f);
    }

    element.transform().SetPosition({0, 0, -98});  // 96 behind the player
    Frame();
    GameObject* label = IndicatorOf("Car")->FindChild("Distance");
    EXPECT_TRUE(label->activeSelf());
    // Measured from the player at z = -2: -2 - (-98) = 96. From the camera it would read 98.
    EXPECT_EQ(label->GetComponent<Text>()->text, "96 m");
}

TEST_F(NavigationHudTest, ElementsRegisterWhileEnabledAndLoseTheirMarkersWhenDisabled) {
    GameObject& canvas = *world_.Find("NavigationCanvas");
    GameObject& mapObject = world_.CreateObject("Map", &canvas);
    mapObject.AddComponent<RectTransform>().sizeDelta = {200, 200};
    // The controller's references are filled in before the batch ends, so they are set by the time
    // its activation is let through.
    world_.BeginActivationBatch();
    auto& minimap = world_.CreateObject("MapController").AddComponent<MinimapCanvasController>();
    minimap.playerTransform = player_;
    minimap.markerRoot = mapObject.GetComponent<RectTransform>();
    world_.EndActivationBatch();

    HudNavigationElement& element = Element("Mission", {0, 0, 10});
    Frame();
    EXPECT_TRUE(system_->IsRegistered(element));
    EXPECT_NE(mapObject.FindChild("Mission Marker"), nullptr);
    EXPECT_NE(IndicatorOf("Mission"), nullptr);

    element.SetEnabled(false);
    // Checked before a frame runs: leaving the system happens within SetEnabled itself, while the
    // marker and indicator objects are given frames to go.
    EXPECT_FALSE(system_->IsRegistered(element));
    Frame();
    Frame();
    EXPECT_EQ(mapObject.FindChild("Mission Marker"), nullptr);
    EXPECT_EQ(IndicatorOf("Mission"), nullptr);
    EXPECT_FALSE(element.minimapVisible());

    element.SetEnabled(true);
    EXPECT_TRUE(system_->IsRegistered(element));
    // Switching off the whole object must unregister the element just as disabling the component
    // does.
    element.gameObject().SetActive(false);
    EXPECT_FALSE(system_->IsRegistered(element));
    // Made active again so that Destroy meets a live element; otherwise the empty list would only
    // repeat the result of SetActive(false).
    element.gameObject().SetActive(true);
    world_.Destroy(element.gameObject());
    Frame();
    EXPECT_TRUE(system_->elements().empty());
}

TEST_F(NavigationHudTest, ASystemEnabledLaterTakesTheElementsAlreadyThere) {
    // No frame runs in this test, so the system has to pick up and release existing elements
    // inside SetEnabled. An element created while the system is off simply has no system until
    // then.
    system_->SetEnabled(false);
    HudNavigationElement& early = Element("Early", {0, 0, 10});
    EXPECT_EQ(early.registeredSystem(), nullptr);
    system_->SetEnabled(true);
    EXPECT_EQ(early.registeredSystem(), system_);
    system_->SetEnabled(false);
    EXPECT_EQ(early.registeredSystem(), nullptr);
    EXPECT_TRUE(system_->elements().empty());
}

}  // namespace
