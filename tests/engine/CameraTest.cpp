/*
 * Exercises Camera through the world it lives in: projecting points to the screen and back,
 * choosing the main camera, drawing into a texture and telling whether a renderer is in view. Each
 * test starts from a fresh world with no cameras and adds its own with MakeCamera. No test steps
 * the world, so the answers checked here must follow from the current transforms, flags and layers
 * without a frame having run.
 */
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which component is off. For screen points the same
// tolerance applies to x and y in pixels and to z in world units.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
  protected:
    Camera& MakeCamera(const std::string& name, Vector3 position,
                       Quaternion rotation = Quaternion::Identity()) {
        GameObject& object = world.CreateObject(name);
        object.transform().SetPositionAndRotation(position, rotation);
        return object.AddComponent<Camera>();
    }

    ManualClock clock;
    // Declared after the clock because members are built in declaration order and the world is
    // handed the clock when it is built.
    World world{clock};
};

TEST_F(CameraTest, PointStraightAheadLandsAtScreenCentre) {
    Camera& camera = MakeCamera("cam", {0, 1, -10});
    // The camera stands at z -10 and looks along +z, so the point is 10 units ahead. That distance
    // comes back as z, while x and y are the middle of a 1280 by 720 screen.
    ExpectNear(camera.WorldToScreenPoint({0, 1, 0}), {640, 360, 10});

    // Right and up in the world are right and up on the screen.
    Vector3 offCentre = camera.WorldToScreenPoint({1, 2, 0});
    EXPECT_GT(offCentre.x, 640);
    EXPECT_GT(offCentre.y, 360);

    // Turned to face +x, on a device with another screen.
    Device::Facts().screenWidth = 800;
    Device::Facts().screenHeight = 600;
    // A yaw of 90 degrees turns the view from +z to +x, which puts (5, 0, 0) straight ahead at
    // distance 5.
    camera.transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Euler({0, 90, 0}));
    ExpectNear(camera.WorldToScreenPoint({5, 0, 0}), {400, 300, 5});
    EXPECT_NEAR(camera.aspect(), 800.0f / 600.0f, 1e-6f);
}

TEST_F(CameraTest, ScreenPointsMapBackToWorldPoints) {
    Camera& camera = MakeCamera("cam", {3, 2, -4}, Quaternion::Euler({20, -35, 0}));
    const Vector3 world = {1.5f, 0.5f, 6.0f};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.orthographic = orthographic;
        // The distance that WorldToScreenPoint leaves in z is what makes the way back possible: x
        // and y alone fix only a line through the scene, not a point on it.
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world);
        // The viewport's corner at distance 10 lies on the edge of the view.
        Vector3 corner = camera.ViewportToWorldPoint({1, 1, 10});
        ExpectNear(camera.WorldToViewportPoint(corner), {1, 1, 10});
    }
    camera.orthographic = true;
    camera.orthographicSize = 4;
    // Half the view's height is orthographicSize world units, whatever the distance.
    Vector3 top = camera.ViewportToWorldPoint({0.5f, 1, 7});
    Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, 7});
    EXPECT_NEAR(Vector3::Distance(top, centre), 4.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsFirstEnabledCameraTaggedMainCamera) {
    MakeCamera("untagged", Vector3::Zero());
    Camera& disabled = MakeCamera("disabled", Vector3::Zero());
    disabled.gameObject().SetTag(Camera::kMainCameraTag);
    disabled.SetEnabled(false);
    // One camera is enabled but has no tag and the other is tagged but disabled, so neither
    // qualifies.
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& tagged = MakeCamera("tagged", Vector3::Zero());
    tagged.gameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), &tagged);

    // Switching off the object rules its camera out although the component itself was not
    // disabled.
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &disabled);
}

TEST_F(CameraTest, RenderIntoTargetReadsBackSolidBackground) {
    Camera& camera = MakeCamera("capture", Vector3::Zero());
    camera.clearFlags = CameraClearFlags::SolidColor;
    // The alpha of 0 must not show up in the result: the RGB24 picture has none, and its pixels
    // are compared with the same colour built without an alpha.
    camera.backgroundColor = Color::FromBytes(51, 102, 153, 0);
    RenderTexture target(64, 32, 24);
    camera.targetTexture = &target;
    // With a target set, size and aspect come from the texture, 64 / 32 = 2, and not from the
    // screen.
    EXPECT_EQ(camera.pixelWidth(), 64);
    EXPECT_NEAR(camera.aspect(), 2.0f, 1e-6f);

    camera.Render();
    // ReadPixels takes its pixels from the active render texture, so the target is made active
    // first, and is no longer active by the time it is released.
    RenderTexture::SetActive(&target);
    Texture2D picture(64, 32, TextureFormat::RGB24);  // as a screenshot: no alpha
    picture.ReadPixels(Rect{0, 0, 64, 32}, 0, 0);
    RenderTexture::SetActive(nullptr);
    target.Release();

    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(picture.GetPixel(x, y), Color::FromBytes(51, 102, 153)) << x << "," << y;
}

TEST_F(CameraTest, RendererIsVisibleOnlyInsideTheViewOnDrawnLayers) {
    MakeCamera("cam", Vector3::Zero());  // untagged: any enabled camera counts
    MeshRenderer& box = world.CreateObject("box").AddComponent<MeshRenderer>();
    struct Case {
        const char* what;
        Vector3 position;
        int layer;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"far to the side", {100, 0, 10}, 0, false},
        {"centre outside, a corner inside", {10.6f, 0, 10}, 0, true},
        {"beyond the far plane", {0, 0, 2000}, 0, false},
        {"ahead, on a layer the camera skips", {0, 0, 10}, 9, false},
    };
    // Clears bit 9 alone, so layer 0 is still drawn and only the last case is hidden by its layer.
    world.FindObjectOfType<Camera>()->cullingMask = ~(1 << 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same box is reused for each case, so isVisible has to work from its present position
        // and layer, not from an earlier answer.
        box.transform().SetPosition(c.position);
        box.gameObject().SetLayer(c.layer);
        EXPECT_EQ(box.isVisible(), c.visible);
    }
}

}  // namespace
