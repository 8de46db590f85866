// The OpenGL backend and UI painter in a real window; skipped where there is no display (run
// the suite under xvfb-run to include them).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlInputFeed.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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

}  // namespace
