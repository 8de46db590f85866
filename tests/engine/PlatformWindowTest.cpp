// The OpenGL backend and UI painter in a real window; skipped where there is no display (run
// the suite under xvfb-run to include them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/InputState.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlInputFeed.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiRenderer.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using Pixel = std::array<int, 3>;

class PlatformWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!SdlWindow::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on";
        std::string error;
        window_ = SdlWindow::Open({.title = "platform test", .width = 320, .height = 240}, error);
        ASSERT_NE(window_, nullptr) << error;
        world_ = std::make_unique<World>(clock_);
        world_->Service<RenderSystem>().SetBackend(std::make_unique<GlRenderBackend>());
        DeviceFacts& facts = world_->Service<Device>().facts();
        facts.screenWidth = window_->pixelWidth();
        facts.screenHeight = window_->pixelHeight();
    }
    void TearDown() override {
        ui_.reset();
        world_.reset();  // its backend's GL objects go while the context is still there
        window_.reset();
    }

    Camera& AddCamera(const char* name, Vector3 at) {
        GameObject& object = world_->CreateObject(name);
        object.transform().SetPosition(at);
        auto& camera = object.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color::Blue();
        return camera;
    }
    MeshRenderer& AddCube(Vector3 at, Color color) {
        GameObject& object = world_->CreateObject("Cube");
        object.transform().SetPosition(at);
        object.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        auto& renderer = object.AddComponent<MeshRenderer>();
        Material& material = world_->Service<MaterialLibrary>().GetOrCreate(color.ToHtml());
        material.SetColor(color);
        renderer.sharedMaterial = &material;
        return renderer;
    }
    // A canvas of the window's own size in pixels, so that UI units are screen pixels.
    GameObject& AddCanvas() {
        GameObject& canvas = world_->CreateObject("Canvas");
        canvas.AddComponent<Canvas>().referenceResolution = {
            static_cast<float>(window_->pixelWidth()), static_cast<float>(window_->pixelHeight())};
        return canvas;
    }
    // A widget of `size` pixels with its bottom left corner at `at`.
    GameObject& AddWidget(GameObject& canvas, const char* name, Vector2 at, Vector2 size) {
        GameObject& object = world_->CreateObject(name, &canvas);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object;
    }
    std::vector<uint8_t> DrawFrame(int& width, int& height) {
        if (!ui_) ui_ = std::make_unique<UiRenderer>();
        window_->ClearScreen();
        for (Camera* camera : Camera::allCameras())
            if (camera->targetTexture) camera->Render();
        for (Camera* camera : Camera::allCameras())
            if (!camera->targetTexture) camera->Render();
        ui_->Render(*world_, window_->pixelWidth(), window_->pixelHeight());
        return window_->ReadPixels(width, height);
    }
    // (x, y) from the bottom left, as screen points go.
    Pixel At(const std::vector<uint8_t>& topDown, int width, int height, int x, int y) {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {topDown[i], topDown[i + 1], topDown[i + 2]};
    }

    ManualClock clock_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<UiRenderer> ui_;
};

TEST_F(PlatformWindowTest, DrawsLitPrimitivesOverTheClearColourAndTheUiOnTop) {
    Camera& camera = AddCamera("Camera", {0.0f, 0.0f, -6.0f});
    AddCube(Vector3::Zero(), Color::Red());
    GameObject& canvas = world_->CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {320.0f, 240.0f};
    GameObject& badge = world_->CreateObject("Badge", &canvas);
    auto& rect = badge.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.sizeDelta = {40.0f, 40.0f};
    badge.AddComponent<Image>().color = Color::Green();
    GameObject& label = world_->CreateObject("Label", &canvas);
    label.AddComponent<Text>().text = "Readable";
    world_->Step();

    ui_ = std::make_unique<UiRenderer>();
    EXPECT_FALSE(ui_->fontFile().empty()) << "no system typeface found: the fallback is in use";
    window_->ClearScreen();
    camera.Render();
    ui_->Render(*world_, window_->pixelWidth(), window_->pixelHeight());
    int width = 0, height = 0;
    const auto pixels = window_->ReadPixels(width, height);
    ASSERT_EQ(width, window_->pixelWidth());

    const Pixel centre = At(pixels, width, height, width / 2, height / 2);
    EXPECT_GT(centre[0], 100) << "the lit cube";
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    EXPECT_EQ(At(pixels, width, height, width - 3, height / 2), (Pixel{0, 0, 255}));
    const float scale = canvas.GetComponent<Canvas>()->scaleFactor();
    EXPECT_EQ(At(pixels, width, height, static_cast<int>(20 * scale), static_cast<int>(20 * scale)),
              (Pixel{0, 255, 0}));
    int lightText = 0;  // the label is white text in the top left corner
    for (int y = height - 20; y < height; ++y)
        for (int x = 0; x < 80; ++x) lightText += At(pixels, width, height, x, y)[0] > 200;
    EXPECT_GT(lightText, 20);

    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "ht_platform.png";
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(shot, error)) << error;
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
    std::filesystem::remove(shot);
}

TEST_F(PlatformWindowTest, RenderTextureCamerasFillTheirColourBuffer) {
    Camera& camera = AddCamera("Minimap", {0.0f, 0.0f, -6.0f});
    RenderTexture target(32, 16);
    camera.targetTexture = &target;
    AddCube(Vector3::Zero(), Color::Red());
    world_->Step();
    camera.Render();
    const Color centre = target.colorBuffer().GetPixel(16, 8);
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_EQ(target.colorBuffer().GetPixel(0, 0), Color::Blue());
}

// A pane of glass lying on a body (a car's roof): the two share a plane, and the pane must
// show over the body at every pixel instead of mottling with it. The glass cube is turned a
// quarter so that its faces are cut into triangles the other way from the body's.
TEST_F(PlatformWindowTest, SeeThroughFacesOnOpaqueOnesShowEverywhere) {
    Camera& camera = AddCamera("Camera", {3.0f, 3.0f, -5.0f});
    camera.transform().SetForward(Vector3::Zero() - camera.transform().position());
    AddCube(Vector3::Zero(), Color::Red());
    MeshRenderer& glass = AddCube(Vector3::Zero(), Color{0.0f, 1.0f, 0.0f, 0.5f});
    glass.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    world_->Step();
    int width = 0, height = 0;
    const auto pixels = DrawFrame(width, height);
    int covered = 0, bare = 0;
    for (int y = height / 2 - 30; y < height / 2 + 30; ++y)
        for (int x = width / 2 - 30; x < width / 2 + 30; ++x) {
            const Pixel p = At(pixels, width, height, x, y);
            if (p[2] > 200) continue;  // the sky
            ++covered;
            if (p[1] < 8) ++bare;  // the body's red (no green at all) with no glass over it
        }
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(bare, 0) << "pixels where the body beat its glass in depth";
}

// The minimap's way of working: a camera draws into a render texture registered under a name,
// and a raw image of that name shows the picture (not a white square), upside up.
TEST_F(PlatformWindowTest, RawImagesShowTheRenderTextureOfTheirName) {
    Camera& camera = AddCamera("MapCamera", {0.0f, 0.0f, -6.0f});
    camera.orthographic = true;
    camera.orthographicSize = 2.0f;
    RenderTexture target(64, 64);
    camera.targetTexture = &target;
    world_->Service<RenderSystem>().RegisterRenderTexture("MapView", &target);
    AddCube({0.0f, 1.5f, 0.0f}, Color::Red());  // the top half of the picture only
    GameObject& canvas = AddCanvas();
    AddWidget(canvas, "Map", {100.0f, 60.0f}, {120.0f, 120.0f}).AddComponent<RawImage>().texture =
        "MapView";
    AddWidget(canvas, "Unknown", {10.0f, 10.0f}, {20.0f, 20.0f}).AddComponent<RawImage>().texture =
        "NoSuchView";
    world_->Step();
    int width = 0, height = 0;
    const auto pixels = DrawFrame(width, height);
    const Pixel top = At(pixels, width, height, 160, 160);
    const Pixel bottom = At(pixels, width, height, 160, 80);
    EXPECT_GT(top[0], 100) << "the cube, in the top half";
    EXPECT_LT(top[2], 60);
    EXPECT_EQ(bottom, (Pixel{0, 0, 255})) << "the map camera's clear colour";
    EXPECT_EQ(At(pixels, width, height, 20, 20), (Pixel{255, 255, 255}))
        << "a raw image without a picture shows its colour";
    world_->Service<RenderSystem>().UnregisterRenderTexture("MapView", &target);
    EXPECT_EQ(world_->Service<RenderSystem>().FindRenderTexture("MapView"), nullptr);
}

// A picture only the screen shows (the minimap's) stays on the GPU: drawn at once, then on
// every third frame, and its colour buffer is not read back.
TEST_F(PlatformWindowTest, ScreenOnlyRenderTexturesAreRedrawnEveryThirdFrame) {
    Camera& camera = AddCamera("MapCamera", {0.0f, 0.0f, -6.0f});
    RenderTexture target(32, 32);
    target.readBack = false;
    camera.targetTexture = &target;
    AddCube(Vector3::Zero(), Color::Red());
    world_->Step();
    auto& gl = static_cast<GlRenderBackend&>(world_->Service<RenderSystem>().backend());
    gl.TakeDrawCalls();
    std::vector<int> drawn;
    for (int frame = 0; frame < 7; ++frame) {
        camera.Render();
        drawn.push_back(gl.TakeDrawCalls() > 0 ? 1 : 0);
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
    EXPECT_NE(gl.ColorTextureOf(target), 0u);
    EXPECT_EQ(target.colorBuffer().GetPixel(16, 16), Color::Black()) << "not read back";
}

// Textures named from scene data, drawn only now that something draws them: a material's on a
// mesh, a raw image's whole texture and an image's sprite, the right part of its texture.
TEST_F(PlatformWindowTest, LibraryTexturesShowOnMeshesRawImagesAndSprites) {
    TextureLibrary& library = TextureLibrary::Shared();
    library.RegisterRecipe("tex:test_halves", [] {
        auto halves = std::make_shared<Texture2D>(64, 32, Color::Red());
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x) halves->SetPixel(x, y, Color::Green());
        return halves;
    });
    AddCamera("Camera", {0.0f, 0.0f, -6.0f});
    MeshRenderer& cube = AddCube({0.0f, 0.0f, 0.0f}, Color::White());
    Material textured("Halves", "Unlit/Texture");
    textured.SetTextureName(Material::kMainTexture, "tex:test_halves");
    cube.sharedMaterial = &textured;
    GameObject& canvas = AddCanvas();
    AddWidget(canvas, "Raw", {10.0f, 10.0f}, {40.0f, 20.0f}).AddComponent<RawImage>().texture =
        "tex:test_halves";
    AddWidget(canvas, "Sprite", {260.0f, 10.0f}, {40.0f, 20.0f}).AddComponent<Image>().sprite =
        "tex:test_halves#32,0,32,32";
    world_->Step();
    EXPECT_FALSE(library.IsMade("tex:test_halves")) << "nothing drawn yet";
    int width = 0, height = 0;
    const auto pixels = DrawFrame(width, height);
    EXPECT_TRUE(library.IsMade("tex:test_halves"));
    const Pixel left = At(pixels, width, height, width / 2 - 12, height / 2);
    const Pixel right = At(pixels, width, height, width / 2 + 12, height / 2);
    EXPECT_GT(left[0], 200) << "the cube's face, u growing to the right";
    EXPECT_LT(left[1], 60);
    EXPECT_GT(right[1], 200);
    EXPECT_LT(right[0], 60);
    EXPECT_EQ(At(pixels, width, height, 15, 20), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(pixels, width, height, 45, 20), (Pixel{0, 255, 0}));
    EXPECT_EQ(At(pixels, width, height, 265, 20), (Pixel{0, 255, 0})) << "the sprite's half";
    EXPECT_EQ(At(pixels, width, height, 295, 20), (Pixel{0, 255, 0}));
}

// Filled images: which points of a 100 x 100 image are drawn, for each fill method.
TEST_F(PlatformWindowTest, FilledImagesShowTheirFillAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
        Vector2 drawn, empty;  // points inside the image, 0..100
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, {20, 50}, {40, 50}},
        {M::Horizontal, 1, true, 0.3f, {80, 50}, {60, 50}},
        {M::Vertical, 0, true, 0.6f, {50, 50}, {50, 70}},
        {M::Vertical, 1, true, 0.6f, {50, 50}, {50, 30}},
        // a quarter from the bottom left corner, clockwise from its top edge
        {M::Radial90, 0, true, 0.5f, {20, 80}, {80, 20}},
        {M::Radial90, 0, false, 0.5f, {80, 20}, {20, 80}},
        // half from the bottom edge's middle: clockwise from the left
        {M::Radial180, 0, true, 0.5f, {10, 40}, {90, 40}},
        // from the centre, clockwise from the bottom: the bottom left quarter first
        {M::Radial360, 0, true, 0.25f, {30, 20}, {70, 20}},
        {M::Radial360, 0, true, 0.75f, {80, 80}, {80, 20}},
        {M::Radial360, 2, false, 0.5f, {20, 60}, {80, 60}},
    };
    GameObject& canvas = AddCanvas();
    std::vector<Image*> images;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = 5.0f + 105.0f * static_cast<float>(i % 3);
        const float y = 5.0f + 105.0f * static_cast<float>(i / 3 % 2);
        images.push_back(&AddWidget(canvas, "Bar", {x, y}, {100.0f, 100.0f}).AddComponent<Image>());
    }
    // Six images fit the window at once: draw the cases in rounds.
    for (size_t first = 0; first < std::size(cases); first += 6) {
        for (size_t i = 0; i < images.size(); ++i) {
            Image& image = *images[i];
            image.SetEnabled(i < 6 && first + i < std::size(cases));
            if (!image.enabled()) continue;
            const Case& c = cases[first + i];
            image.color = Color::Green();
            image.type = Image::Type::Filled;
            image.fillMethod = c.method;
            image.fillOrigin = c.origin;
            image.fillClockwise = c.clockwise;
            image.SetFillAmount(c.fill);
        }
        world_->Step();
        int width = 0, height = 0;
        const auto pixels = DrawFrame(width, height);
        for (size_t i = 0; i < 6 && first + i < std::size(cases); ++i) {
            const Case& c = cases[first + i];
            const int x = 5 + 105 * static_cast<int>(i % 3), y = 5 + 105 * static_cast<int>(i / 3);
            SCOPED_TRACE(testing::Message() << "case " << first + i);
            auto at = [&](Vector2 p) {
                return At(pixels, width, height, x + static_cast<int>(p.x),
                          y + static_cast<int>(p.y));
            };
            EXPECT_EQ(at(c.drawn), (Pixel{0, 255, 0}));
            EXPECT_EQ(at(c.empty), (Pixel{0, 0, 0}));
        }
    }
}

// A button's image shows its state: lit under the mouse, darker while pressed, faded when it
// cannot be used; a button covered by another never lights.
TEST_F(PlatformWindowTest, ButtonImagesShowHoverPressAndDisabledStates) {
    GameObject& canvas = AddCanvas();
    auto addButton = [&](const char* name, Vector2 at) -> Image& {
        GameObject& object = AddWidget(canvas, name, at, {60.0f, 40.0f});
        Image& image = object.AddComponent<Image>();
        image.color = Color{0.5f, 0.5f, 0.5f, 1.0f};
        object.AddComponent<Button>();
        return image;
    };
    addButton("Plain", {10.0f, 10.0f});
    addButton("Hovered", {90.0f, 10.0f});
    addButton("Disabled", {170.0f, 10.0f}).GetComponent<Button>()->interactable = false;
    addButton("Covered", {10.0f, 100.0f});
    AddWidget(canvas, "Cover", {10.0f, 100.0f}, {60.0f, 40.0f}).AddComponent<Image>().color =
        Color{0.5f, 0.5f, 0.5f, 0.0f};
    InputState& input = world_->Service<InputState>();
    auto red = [&](Vector2 mouse, bool held, int x, int y) {
        input.MoveMouse(mouse);
        if (held)
            input.PressMouseButton(0);
        else
            input.ReleaseMouseButton(0);
        world_->Step();
        int width = 0, height = 0;
        const auto pixels = DrawFrame(width, height);
        return At(pixels, width, height, x, y)[0];
    };
    const int plain = red({300.0f, 200.0f}, false, 40, 30);
    EXPECT_NEAR(plain, 128, 2);
    EXPECT_GT(red({120.0f, 30.0f}, false, 120, 30), plain + 10) << "hovered";
    EXPECT_LT(red({120.0f, 30.0f}, true, 120, 30), plain - 10) << "pressed";
    EXPECT_LT(red({300.0f, 200.0f}, false, 200, 30), plain - 10) << "disabled";
    EXPECT_EQ(red({40.0f, 120.0f}, false, 40, 120), plain) << "covered";
}

// A sun from behind a row of cubes, shadows on, over a ground plane: the ground behind each
// cube (on the camera's side) is in its shadow, the ground beside it lit, cube edges over the
// background are smoothed by multisampling, and the ten cubes take one call per pass.
TEST_F(PlatformWindowTest, TheSunShadowsTheGroundAndRepeatedShapesShareOneCall) {
    Camera& camera = AddCamera("Camera", {0.0f, 6.0f, -8.0f});
    camera.transform().SetRotation(Quaternion::LookRotation(Vector3{0.0f, -6.0f, 8.0f}));
    GameObject& ground = world_->CreateObject("Ground");
    ground.transform().SetLocalScale({3.0f, 1.0f, 3.0f});
    auto& plane = ground.AddComponent<MeshRenderer>();
    plane.mesh = PrimitiveMesh::Plane;
    Material& grey = world_->Service<MaterialLibrary>().GetOrCreate("Grey");
    grey.SetColor(Color::Gray());
    plane.sharedMaterial = &grey;
    AddCube({0.0f, 1.0f, 0.0f}, Color::Red());
    for (int i = 0; i < 9; ++i)
        AddCube({-18.0f + 4.0f * static_cast<float>(i), 1.0f, 9.0f}, Color::Red());
    GameObject& sun = world_->CreateObject("Sun");
    sun.transform().SetEulerAngles({60.0f, 180.0f, 0.0f});  // down and towards the camera
    Light& light = sun.AddComponent<Light>();
    light.shadowStrength = 1.0f;
    world_->Step();

    auto& gl = static_cast<GlRenderBackend&>(world_->Service<RenderSystem>().backend());
    gl.SetScreenSamples(GlRenderBackend::kScreenSamples);  // off by default in software
    gl.TakeDrawCalls();
    int width = 0, height = 0;
    const auto pixels = DrawFrame(width, height);
    EXPECT_EQ(gl.TakeDrawCalls(), 3) << "shadow pass: the cubes; colour pass: cubes, ground";

    auto brightness = [&](Vector3 world) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        const Pixel c = At(pixels, width, height, static_cast<int>(p.x), static_cast<int>(p.y));
        return c[0] + c[1] + c[2];
    };
    const int shadowed = brightness({0.0f, 0.0f, -1.6f});
    const int lit = brightness({4.0f, 0.0f, -1.6f});
    EXPECT_LT(shadowed, lit * 3 / 4) << "shadowed " << shadowed << ", lit " << lit;

    int blended = 0;  // cube edges over the blue background, part red and part blue
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel c = At(pixels, width, height, x, y);
            blended += c[0] > 30 && c[2] > 30 && c[2] < 225 && c[1] < 30;
        }
    EXPECT_GT(blended, 20) << "no smoothed edges: multisampling is off";
}

// A sky camera looking level: the sky is paler at the horizon than overhead.
TEST_F(PlatformWindowTest, SkyCamerasDrawAGradientUpFromTheHorizon) {
    Camera& camera = AddCamera("Camera", {0.0f, 1.0f, 0.0f});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.backgroundColor = Color{0.3f, 0.5f, 0.9f, 1.0f};
    camera.fieldOfView = 90.0f;
    world_->Step();
    int width = 0, height = 0;
    const auto pixels = DrawFrame(width, height);
    const Pixel horizon = At(pixels, width, height, width / 2, height / 2 + 2);
    const Pixel overhead = At(pixels, width, height, width / 2, height - 2);
    EXPECT_GT(horizon[0] + horizon[1], overhead[0] + overhead[1] + 40);
    EXPECT_GT(overhead[2], overhead[0]) << "still blue up there";
}

// A scrolling texture (a pond's water) moves on screen: half a turn of offset swaps the
// halves of a red and green picture.
TEST_F(PlatformWindowTest, TextureOffsetsMoveWhatTheScreenShows) {
    AddCamera("Camera", {0.0f, 0.0f, -1.0f});
    GameObject& object = world_->CreateObject("Water");
    object.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
    auto& quad = object.AddComponent<MeshRenderer>();
    quad.mesh = PrimitiveMesh::Quad;
    auto picture = std::make_shared<Texture2D>(2, 1);
    picture->SetPixel(0, 0, Color::Red());
    picture->SetPixel(1, 0, Color::Green());
    picture->Apply();
    Material& water = world_->Service<MaterialLibrary>().GetOrCreate("Water");
    water.shaderName = "Unlit/Texture";
    water.SetMainTexture(picture);
    quad.sharedMaterial = &water;
    world_->Step();

    // The quad is wider than the view: a fifth of the way across the screen is a fifth of
    // the way across the picture, near the middle of one of its two texels.
    auto colourAt = [&](float across) {
        int width = 0, height = 0;
        const auto pixels = DrawFrame(width, height);
        return At(pixels, width, height, static_cast<int>(width * across), height / 2);
    };
    const Pixel before = colourAt(0.2f);
    water.SetMainTextureOffset({0.5f, 0.0f});
    const Pixel after = colourAt(0.2f);
    const bool redBefore = before[0] > before[1];
    EXPECT_GT(std::max(before[0], before[1]), 170) << "one texel's colour";
    EXPECT_EQ(after[0] > after[1], !redBefore) << "half a turn on: the other texel";
    EXPECT_GT(std::max(after[0], after[1]), 170);
}

// The skin's parts: a symbol on its own and on a face, rounded corners, marked-up colours,
// and a panel that fades in over a canvas already shown.
TEST_F(PlatformWindowTest, SymbolsRoundedFacesMarkupAndFadesAreDrawn) {
    GameObject& canvas = AddCanvas();
    AddWidget(canvas, "Coin", {10.0f, 10.0f}, {80.0f, 80.0f}).AddComponent<Image>().sprite =
        "icon:coin";
    Image& pause =
        AddWidget(canvas, "Pause", {100.0f, 10.0f}, {80.0f, 80.0f}).AddComponent<Image>();
    pause.color = Color{0.1f, 0.1f, 0.3f, 1.0f};
    pause.icon = "pause";
    Text& label = AddWidget(canvas, "Label", {10.0f, 180.0f}, {300.0f, 50.0f}).AddComponent<Text>();
    label.text = "<color=#00FF00>go</color> stop";
    label.fontSize = 40;
    GameObject& panel = AddWidget(canvas, "Panel", {200.0f, 100.0f}, {100.0f, 60.0f});
    panel.AddComponent<Image>().color = Color::Red();
    panel.SetActive(false);
    world_->Step();
    int width = 0, height = 0;
    auto pixels = DrawFrame(width, height);

    const Pixel coin = At(pixels, width, height, 50, 50);
    EXPECT_GT(coin[0], 150) << "gold";
    EXPECT_GT(coin[1], 90);
    EXPECT_LT(coin[2], 90);
    // The pause bars sit in the middle 64% of the face, light on the dark face.
    EXPECT_GT(At(pixels, width, height, 130, 50)[0], 200) << "the left bar";
    EXPECT_LT(At(pixels, width, height, 140, 50)[0], 60) << "between the bars";
    EXPECT_LT(At(pixels, width, height, 100, 89)[2], 40) << "a rounded corner leaves its tip out";
    EXPECT_GT(At(pixels, width, height, 104, 80)[2], 60) << "just inside the corner is the face";
    int green = 0, white = 0;
    for (int y = 180; y < 230; ++y)
        for (int x = 10; x < 310; ++x) {
            const Pixel p = At(pixels, width, height, x, y);
            green += p[1] > 200 && p[0] < 80;
            white += p[0] > 200 && p[1] > 200;
        }
    EXPECT_GT(green, 30) << "the marked-up word in its colour";
    EXPECT_GT(white, 30) << "the rest in the text's own";

    panel.SetActive(true);
    clock_.AdvanceSeconds(1.0 / 60.0);
    world_->Step();
    pixels = DrawFrame(width, height);
    EXPECT_LT(At(pixels, width, height, 250, 130)[0], 100) << "opened this frame: still faint";
    for (int i = 0; i < 20; ++i) {
        clock_.AdvanceSeconds(1.0 / 60.0);
        world_->Step();
        pixels = DrawFrame(width, height);
    }
    EXPECT_GT(At(pixels, width, height, 250, 130)[0], 240) << "faded in";
}

// F11 is reported to the game loop (which switches), and the window switches to full screen
// and back.
TEST_F(PlatformWindowTest, F11IsReportedAndTheWindowGoesFullScreenAndBack) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.scancode = SDL_SCANCODE_F11;
    press.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    SdlInputFeed feed(*world_);
    EXPECT_TRUE(window_->PumpEvents(feed).fullscreenToggled);
    EXPECT_FALSE(window_->PumpEvents(feed).fullscreenToggled) << "once per press";

    EXPECT_FALSE(window_->fullscreen());
    ASSERT_TRUE(window_->SetFullscreen(true)) << SDL_GetError();
    EXPECT_TRUE(window_->fullscreen());
    ASSERT_TRUE(window_->SetFullscreen(false)) << SDL_GetError();
    EXPECT_FALSE(window_->fullscreen());
}

}  // namespace
