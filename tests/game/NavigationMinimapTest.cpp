// The minimap: markers where the top-down camera sees their objects, north up and turning
// with the player, clamped to the edge when far; zoom levels; the full-screen map's zoom and
// pan limits.
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "packages/navigation/HudNavigationElement.h"
#include "packages/navigation/HudNavigationSystem.h"
#include "packages/navigation/MinimapCanvasController.h"

using namespace engine;

namespace {

// A 200x200 minimap on a 1280x720 canvas at scale 1, showing 50 world units either side of
// the player (2 UI units per world unit), with markers kept 8 units inside the edge.
class NavigationMinimapTest : public ::testing::Test {
  protected:
    NavigationMinimapTest() {
        world_.CreateObject("hud").AddComponent<HudNavigationSystem>();
        player_ = &world_.CreateObject("Player").transform();
        player_->SetPosition({100, 3, 100});
        GameObject& canvas = world_.CreateObject("NavigationCanvas");
        canvas.AddComponent<Canvas>();
        map_ = &UiPicture("Map", canvas, {200, 200});
        bigMap_ = &world_.CreateObject("BigMap", &canvas);
        bigPicture_ = &UiPicture("BigMapImage", *bigMap_, {1280, 720});
        bigMap_->SetActive(false);

        world_.BeginActivationBatch();
        GameObject& controllerObject = world_.CreateObject("MapController", &canvas);
        minimap_ = &controllerObject.AddComponent<MinimapCanvasController>();
        minimap_->playerTransform = player_;
        minimap_->mapImage = map_;
        minimap_->zoomLevels = {50.0f, 100.0f};
        minimap_->zoomLevel = 0;
        minimap_->edgePadding = 8.0f;
        minimap_->fullScreenMap = bigMap_;
        minimap_->fullScreenImage = bigPicture_;
        minimap_->fullScreenMinSize = 100.0f;
        minimap_->fullScreenMaxSize = 400.0f;
        minimap_->mapBoundsMin = {-500, -500};
        minimap_->mapBoundsMax = {500, 500};
        world_.EndActivationBatch();

        GameObject& checkpoint = world_.CreateObject("Checkpoint");
        element_ = &checkpoint.AddComponent<HudNavigationElement>();
        element_->iconSprite = "checkpoint";
    }

    RawImage& UiPicture(const char* name, GameObject& parent, Vector2 size) {
        GameObject& object = world_.CreateObject(name, &parent);
        object.AddComponent<RectTransform>().sizeDelta = size;
        return object.AddComponent<RawImage>();
    }
    void Frame() {
        clock_.AdvanceMicros(20000);
        world_.Step();
    }
    void PlaceCheckpoint(Vector3 p) {
        element_->transform().SetPosition(p);
        Frame();
    }
    RectTransform* Marker(const GameObject& under) const {
        GameObject* marker = under.FindChild("Checkpoint Marker");
        return marker ? marker->GetComponent<RectTransform>() : nullptr;
    }
    // Where the minimap camera draws the point, as an offset from the picture's centre.
    Vector2 SeenByCamera(Vector3 p) const {
        Vector3 viewport = minimap_->minimapCamera->WorldToViewportPoint(p);
        return {(viewport.x - 0.5f) * 200.0f, (viewport.y - 0.5f) * 200.0f};
    }
    static void ExpectNear(Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-2f) << "got " << got << " want " << want;
        EXPECT_NEAR(got.y, want.y, 1e-2f) << "got " << got << " want " << want;
    }

    ManualClock clock_;
    World world_{clock_};
    Transform* player_ = nullptr;
    RawImage* map_ = nullptr;
    GameObject* bigMap_ = nullptr;
    RawImage* bigPicture_ = nullptr;
    MinimapCanvasController* minimap_ = nullptr;
    HudNavigationElement* element_ = nullptr;
};

TEST_F(NavigationMinimapTest, TheCameraRendersTheMinimapTextureThatTheMapShows) {
    Frame();
    ASSERT_NE(minimap_->minimapCamera, nullptr);
    EXPECT_TRUE(minimap_->minimapCamera->orthographic);
    EXPECT_EQ(minimap_->minimapCamera->targetTexture, minimap_->renderTexture());
    EXPECT_EQ(map_->texture, minimap_->textureName);
    EXPECT_EQ(minimap_->minimapCamera->orthographicSize, 50.0f);
    EXPECT_EQ(minimap_->minimapCamera->transform().position(),
              Vector3(100, 3 + minimap_->cameraHeight, 100));
    // The window finds the picture by the map image's texture name, until the map goes.
    RenderSystem& render = world_.Service<RenderSystem>();
    const std::string name = map_->texture;
    EXPECT_EQ(render.FindRenderTexture(name), minimap_->renderTexture());
    world_.Destroy(minimap_->gameObject());
    Frame();
    EXPECT_EQ(render.FindRenderTexture(name), nullptr);
}

struct MapCase {
    bool rotate;
    float yaw;
    Vector3 offset;  // of the checkpoint from the player
    Vector2 marker;
};

TEST_F(NavigationMinimapTest, MarkersSitWhereTheCameraSeesThemNorthUpOrTurning) {
    const MapCase cases[] = {
        {false, 90, {10, 0, 20}, {20, 40}},  // north up: the heading does not matter
        {false, 0, {-15, 5, -5}, {-30, -10}},
        {true, 90, {20, 0, 0}, {0, 40}},         // facing east: east is up
        {true, 90, {0, 0, -10}, {20, 0}},        // ... and south is to the right
        {true, 180, {0, 0, 20}, {0, -40}},       // facing south: north is down
        {true, 45, {10, 0, 10}, {0, 28.2843f}},  // straight ahead, 14.14 away
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rotate " << c.rotate << " yaw " << c.yaw << " offset " << c.offset);
        minimap_->rotateWithPlayer = c.rotate;
        player_->SetEulerAngles({0, c.yaw, 0});
        const Vector3 at = player_->position() + c.offset;
        PlaceCheckpoint(at);
        EXPECT_TRUE(element_->minimapVisible());
        EXPECT_FALSE(element_->minimapClamped());
        ExpectNear(element_->minimapPosition(), c.marker);
        ExpectNear(SeenByCamera(at), c.marker);
        RectTransform* marker = Marker(map_->gameObject());
        ASSERT_NE(marker, nullptr);
        ExpectNear(marker->anchoredPosition, c.marker);
        EXPECT_EQ(marker->GetComponent<Image>()->sprite, "checkpoint");
    }
}

TEST_F(NavigationMinimapTest, FarMarkersStayOnTheEdgeInTheirDirectionOrHide) {
    minimap_->rotateWithPlayer = false;
    PlaceCheckpoint({100, 0, 400});  // 300 north: 600 UI units up
    EXPECT_TRUE(element_->minimapClamped());
    ExpectNear(element_->minimapPosition(), {0, 92});

    PlaceCheckpoint({400, 0, 250});  // bearing kept: (600, 300) scaled onto x = 92
    ExpectNear(element_->minimapPosition(), {92, 46});

    minimap_->circular = true;
    Frame();
    ExpectNear(element_->minimapPosition(), Vector2(600, 300).normalized() * 92.0f);

    element_->clampOnMinimap = false;
    Frame();
    EXPECT_FALSE(element_->minimapVisible());
    Frame();  // the marker object goes at the end of the frame it was dropped in
    EXPECT_EQ(Marker(map_->gameObject()), nullptr);
}

TEST_F(NavigationMinimapTest, ZoomLevelsStepWithinTheList) {
    minimap_->rotateWithPlayer = false;
    PlaceCheckpoint({100, 0, 120});
    ExpectNear(element_->minimapPosition(), {0, 40});
    minimap_->ZoomOut();
    minimap_->ZoomOut();  // already at the widest
    Frame();
    EXPECT_EQ(minimap_->zoomLevel, 1);
    ExpectNear(element_->minimapPosition(), {0, 20});
    minimap_->ZoomIn();
    minimap_->ZoomIn();
    Frame();
    EXPECT_EQ(minimap_->zoomLevel, 0);
}

TEST_F(NavigationMinimapTest, FullScreenMapZoomsAndPansWithinItsLimits) {
    PlaceCheckpoint({150, 0, 100});
    minimap_->OpenFullScreenMap();
    EXPECT_TRUE(bigMap_->activeSelf());
    EXPECT_EQ(minimap_->fullScreenSize(), 400.0f);  // opens at its widest, on the player
    EXPECT_EQ(minimap_->fullScreenCentre(), Vector2(100, 100));
    Frame();
    EXPECT_EQ(minimap_->minimapCamera->orthographicSize, 400.0f);
    ExpectNear(element_->minimapPosition(), {50 * 360.0f / 400.0f, 0});  // north up
    EXPECT_NE(Marker(bigPicture_->gameObject()), nullptr);

    for (int i = 0; i < 20; ++i) minimap_->FullScreenZoomIn();
    EXPECT_EQ(minimap_->fullScreenSize(), 100.0f);
    minimap_->FullScreenZoomOut();
    EXPECT_NEAR(minimap_->fullScreenSize(), 125.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) minimap_->FullScreenZoomOut();
    EXPECT_EQ(minimap_->fullScreenSize(), 400.0f);

    // 720 screen points span 800 world units: a drag of 90 points moves the map 100 units,
    // the view going the other way.
    minimap_->DragFullScreenMap({90, -45});
    ExpectNear(minimap_->fullScreenCentre(), {0, 150});
    for (int i = 0; i < 20; ++i) minimap_->DragFullScreenMap({-900, 900});
    ExpectNear(minimap_->fullScreenCentre(), {500, -500});

    minimap_->CloseFullScreenMap();
    EXPECT_FALSE(bigMap_->activeSelf());
    Frame();
    EXPECT_EQ(minimap_->minimapCamera->orthographicSize, 50.0f);
    EXPECT_NE(Marker(map_->gameObject()), nullptr);
}

TEST_F(NavigationMinimapTest, FullScreenMapFollowsDragsAndPinchesOfTheFingers) {
    InputState& input = world_.Service<InputState>();
    minimap_->OpenFullScreenMap();
    input.Touch(1, TouchPhase::Began, {600, 300});
    Frame();
    input.Touch(1, TouchPhase::Moved, {690, 300});
    Frame();
    ExpectNear(minimap_->fullScreenCentre(), {0, 100});
    input.Touch(1, TouchPhase::Ended, {690, 300});
    Frame();

    input.Touch(1, TouchPhase::Began, {500, 300});
    input.Touch(2, TouchPhase::Began, {700, 300});
    Frame();
    input.Touch(1, TouchPhase::Moved, {400, 300});
    input.Touch(2, TouchPhase::Moved, {800, 300});  // spread doubles: zoom in twice
    Frame();
    EXPECT_NEAR(minimap_->fullScreenSize(), 200.0f, 1e-2f);
}

}  // namespace
