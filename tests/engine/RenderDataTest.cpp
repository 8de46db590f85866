/*
 * Covers the data behind rendering without drawing anything: material properties, materials shared
 * between renderers, PNG encoding and decoding, and the bounds check on sprites. Most tests build
 * their objects on the spot; the one on renderers needs a World, whose MaterialLibrary service
 * supplies the material a renderer names. Tests of bad input look at the result and also at the
 * message, which arrives through an error string or the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

TEST(RenderMaterial, PropertiesRoundTripWithDefaultsForUnsetOnes) {
    Material material("CarEffect");
    EXPECT_EQ(material.GetFloat("_Rotation"), 0.0f);
    EXPECT_EQ(material.color(), Color::White());
    EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2::One());
    // Comes after the reads on purpose: asking for an unset property returns a default but must
    // not create it.
    EXPECT_FALSE(material.HasProperty("_Rotation"));

    // The offset is set before the texture, so that the later checks can show that assigning a
    // texture leaves it alone.
    material.SetMainTextureOffset({0, 0.25f});
    material.SetTextureOffset("_DetailTex", {0.5f, 1.5f});
    material.SetFloat("_Rotation", 42.5f);
    material.SetColor("_EmissionColor", Color::Red());
    auto texture = std::make_shared<Texture2D>(2, 2, Color::Blue());
    material.SetMainTexture(texture);

    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0, 0.25f));
    EXPECT_EQ(material.mainTextureOffset(), Vector2(0, 0.25f));
    EXPECT_EQ(material.GetTextureOffset("_DetailTex"), Vector2(0.5f, 1.5f));
    EXPECT_EQ(material.GetFloat("_Rotation"), 42.5f);
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(material.mainTexture(), texture);
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0, 0.25f));  // texture kept offset
    EXPECT_TRUE(material.HasProperty("_Rotation"));
}

TEST(RenderMaterial, EmissionKeywordAndFlagsToggle) {
    Material material("BrakeLight");
    EXPECT_FALSE(material.IsKeywordEnabled("_EMISSION"));
    material.EnableKeyword("_EMISSION");
    // Enabling twice must list the keyword once, and a single disable then removes it.
    material.EnableKeyword("_EMISSION");
    material.globalIlluminationFlags = MaterialGlobalIlluminationFlags::RealtimeEmissive;
    EXPECT_TRUE(material.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(material.shaderKeywords(), std::vector<std::string>{"_EMISSION"});

    material.DisableKeyword("_EMISSION");
    // Disabling a keyword that was never enabled does nothing.
    material.DisableKeyword("_NOT_THERE");
    EXPECT_FALSE(material.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(material.shaderKeywords().empty());
}

TEST(RenderMaterial, RenderersShareLibraryMaterialUntilOneTakesItsOwn) {
    ManualClock clock;
    World world(clock);
    // Scene data names the material; Awake looks it up once the batch ends.
    world.BeginActivationBatch();
    MeshRenderer& left = world.CreateObject("left").AddComponent<MeshRenderer>();
    MeshRenderer& right = world.CreateObject("right").AddComponent<MeshRenderer>();
    // Both names have to be in place before the batch ends, because that is when Awake reads them.
    left.materialName = right.materialName = "Water";
    world.EndActivationBatch();
    Material* water = world.Service<MaterialLibrary>().Find("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(left.sharedMaterial, water);
    EXPECT_EQ(right.sharedMaterial, water);

    water->SetMainTextureOffset({0, 1});
    // The first call to material() gives this renderer a copy of its own. From here the offset (0,
    // 2) goes to the copy, while the library material and the right renderer keep (0, 1).
    Material* own = left.material();
    own->SetMainTextureOffset({0, 2});

    EXPECT_NE(own, water);
    EXPECT_EQ(left.material(), own);  // made once
    EXPECT_EQ(own->name, "Water (Instance)");
    EXPECT_EQ(water->mainTextureOffset(), Vector2(0, 1));
    EXPECT_EQ(right.sharedMaterial->mainTextureOffset(), Vector2(0, 1));

    RenderSettings::SetSkybox(water);
    EXPECT_EQ(RenderSettings::skybox(), water);
}

TEST(RenderTexture2D, PngRoundTripKeepsPixelsAndOrientation) {
    // Width and height differ, and the marks sit in opposite corners, so swapped sides or a
    // flipped picture would break the comparison.
    Texture2D original(4, 3, Color::Black());
    original.SetPixel(0, 0, Color::Red());    // bottom-left
    original.SetPixel(3, 2, Color::Green());  // top-right
    // Very low channels with an alpha of 4: if colours were multiplied by alpha on the way, 1 * 4
    // / 255 would round to 0 and the exact comparison would fail.
    original.SetPixel(1, 1, Color::FromBytes(1, 2, 3, 4));
    std::vector<std::uint8_t> png = original.EncodeToPNG();
    // The PNG signature alone takes 8 bytes, so there must be something after it.
    ASSERT_GT(png.size(), 8u);

    Texture2D copy;
    std::string error;
    ASSERT_TRUE(copy.LoadImage(png, &error)) << error;
    ASSERT_EQ(copy.width(), 4);
    ASSERT_EQ(copy.height(), 3);
    EXPECT_EQ(copy.pixels(), original.pixels());
    EXPECT_EQ(copy.GetPixel(-5, -5), Color::Red());  // clamped to the corner
    EXPECT_EQ(copy.GetPixel(99, 99), Color::Green());
}

TEST(RenderTexture2D, BadImageDataLeavesTextureAndSaysWhy) {
    Texture2D texture(2, 2, Color::Blue());
    texture.name = "avatar";
    std::vector<std::uint8_t> png = Texture2D(8, 8).EncodeToPNG();
    // Three ways to be bad: no bytes at all, bytes without a PNG signature, and a real PNG cut off
    // halfway.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        EXPECT_FALSE(texture.LoadImage(bad[i], &error));
        EXPECT_NE(error.find("texture 'avatar'"), std::string::npos) << error;
        // A failed load must leave the old size and pixels in place, not a half-filled picture.
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(texture.GetPixel(1, 1), Color::Blue());
    }
    LogCapture log;
    // With no error string passed, the reason goes to the log as a warning.
    EXPECT_FALSE(texture.LoadImage(bad[1]));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "avatar"));
}

TEST(RenderTexture2D, AnImageClaimingMorePixelsThanTheBudgetIsNotDecoded) {
    // A small file whose header claims a size: within the budget it is decoded (and found
    // short), beyond it refused before any pixel is.
    const std::vector<std::uint8_t> png = Texture2D(8, 8).EncodeToPNG();
    // Rewrites the size in the PNG header. After the 8-byte signature and the 4-byte length and
    // type of the first chunk, the width is at bytes 16 to 19 and the height at 20 to 23, highest
    // byte first. For 4097, which is 0x1001, the shifts 24, 16, 8 and 0 give 00 00 10 01.
    auto claiming = [&](uint32_t width, uint32_t height) {
        std::vector<std::uint8_t> bytes = png;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
        return bytes;
    };
    Texture2D texture;
    std::string error;
    // 4096 x 4096 is 16777216 pixels and still within the budget; one more column adds 4096 pixels
    // and goes over it.
    EXPECT_FALSE(texture.LoadImage(claiming(4097, 4096), &error));
    EXPECT_NE(error.find("4097x4096 is larger than the limit"), std::string::npos) << error;
    // This load fails as well, but for another reason: the data holds only an 8 x 8 picture. So
    // the message is checked for not naming the limit.
    EXPECT_FALSE(texture.LoadImage(claiming(4096, 4096), &error));
    EXPECT_EQ(error.find("larger than the limit"), std::string::npos) << error;
}

TEST(RenderSprite, CreateChecksRectangleAgainstTexture) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    texture->name = "photo";
    // A rectangle that covers the whole texture is the largest one accepted.
    auto sprite = Sprite::Create(texture, Rect{0, 0, 64, 32}, {0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));

    LogCapture log;
    // Starting at x = 10 with a width of 64 it would end at 74, beyond the texture's 64. The
    // result is null and the log names the texture.
    EXPECT_FALSE(Sprite::Create(texture, Rect{10, 0, 64, 32}, {0.5f, 0.5f}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "photo"));
    // Without a texture the result is a null sprite too.
    EXPECT_FALSE(Sprite::Create(nullptr, Rect{0, 0, 1, 1}, {0, 0}));
}

}  // namespace
