// Textures and sprites named from scene data: procedural names and image files resolve (only
// when first used), sprites cut a rectangle out of them, and a name that resolves to nothing
// is warned about with the scene object and field while the thing keeps its colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own library over a temporary folder that holds a good picture, a broken one
// and a file of the wrong kind, plus one recipe that counts how often it is run.
class TextureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("texture-library-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "signs");
        // Width and height differ so that swapping them would show, and the single blue pixel at
        // (0, 0) reveals whether rows come back in the right order.
        Texture2D picture(4, 2, Color::Red());
        picture.SetPixel(0, 0, Color::Blue());
        const std::vector<std::uint8_t> png = picture.EncodeToPNG();
        // Binary mode keeps the PNG bytes unchanged where text mode would translate line ends. The
        // stream is a temporary, so the file is closed by the end of the statement.
        std::ofstream(folder_ / "signs/stop.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
        // The name and extension are acceptable, so this fails only once the content is read.
        std::ofstream(folder_ / "broken.png") << "not a picture";
        std::ofstream(folder_ / "notes.txt") << "words";
        library_.emplace(folder_);
        // The recipe captures the fixture, so it may be called only while the fixture is alive.
        library_->RegisterRecipe("tex:checker", [this] {
            ++made_;
            return std::make_shared<Texture2D>(64, 32, Color::Gray());
        });
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::optional<TextureLibrary> library_;
    int made_ = 0;
};

TEST_F(TextureLibraryTest, RecipesAreMadeOnFirstUseOnlyAndFilesLoadFromTheFolder) {
    EXPECT_TRUE(library_->Knows("tex:checker"));
    EXPECT_TRUE(library_->Knows("signs/stop.png"));
    EXPECT_EQ(made_, 0) << "knowing a name makes nothing";
    // Both calls must return the same pointer; together with made_ staying at 1 this shows that
    // the texture is kept and not made again.
    EXPECT_EQ(library_->Find("tex:checker"), library_->Find("tex:checker"));
    EXPECT_EQ(made_, 1);

    const std::shared_ptr<Texture2D> stop = library_->Find("signs/stop.png");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->width(), 4);
    EXPECT_EQ(stop->height(), 2);
    EXPECT_EQ(stop->GetPixel(0, 0), Color::Blue()) << "bottom row first, as drawn";
    EXPECT_EQ(stop->name, "signs/stop.png");
}

TEST_F(TextureLibraryTest, NamesThatGiveNothingSayWhyAndWarnOnce) {
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"tex:chequer", "no texture of that name is drawn in code"},
        {"signs/go.png", "there is no file"},
        {"../outside.png", "inside the textures folder"},
        {"/etc/passwd.png", "inside the textures folder"},
        {"notes.txt", "neither a \"tex:\" texture nor a .png"},
        {"broken.png", "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // A new capture for each row, so the count below covers only that name.
        LogCapture log;
        // The file exists under a valid name and its fault lies in its content, so nothing is
        // claimed here about what Knows says of it.
        if (std::string(c.name) != "broken.png") {
            EXPECT_FALSE(library_->Knows(c.name, &why));
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
        EXPECT_EQ(library_->Find(c.name), nullptr);
        EXPECT_EQ(library_->Find(c.name), nullptr);
        // One line in total for the Knows call and both Find calls: a name that keeps failing must
        // not fill the log.
        EXPECT_EQ(log.Count(c.name), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.why));
    }
}

TEST_F(TextureLibraryTest, SpritesCutTheirRectangleOrTakeTheWholeTexture) {
    struct Case {
        const char* name;
        bool made;
        // x, y, width and height in texture pixels. Without a "#" part the sprite covers the whole
        // 64 by 32 texture. "#60,0,16,8" is refused because 60 + 16 = 76 goes past the width of
        // 64. For rows that make no sprite the rectangle is not looked at.
        Rect rect;
    } cases[] = {
        {"tex:checker", true, {0, 0, 64, 32}},
        {"tex:checker#8,4,16,8", true, {8, 4, 16, 8}},
        {"tex:checker#0.5,0,16,8", true, {0.5f, 0, 16, 8}},
        {"tex:checker#60,0,16,8", false, {}},  // runs off the texture
        {"tex:checker#1,2,3", false, {}},
        {"tex:checker#1,2,3,4,5", false, {}},
        {"tex:checker#a,0,1,1", false, {}},
        {"#0,0,1,1", false, {}},
        {"tex:nothing#0,0,1,1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::shared_ptr<Sprite> sprite = library_->FindSprite(c.name);
        ASSERT_EQ(sprite != nullptr, c.made);
        if (sprite) {
            EXPECT_EQ(sprite->rect(), c.rect);
            // Sprites with different rectangles share the one texture held by the library.
            EXPECT_EQ(sprite->texture(), library_->Find("tex:checker"));
            // Asking for the same name again returns the same sprite object.
            EXPECT_EQ(library_->FindSprite(c.name), sprite);
        } else {
            EXPECT_FALSE(log.Lines().empty()) << "says why";
        }
    }
    // Knowing a sprite name includes checking its rectangle: four numbers are accepted, two are
    // not.
    EXPECT_TRUE(library_->KnowsSprite("tex:checker#1,2,3,4"));
    EXPECT_FALSE(library_->KnowsSprite("tex:checker#1,2"));
}

// --- scene data ---

class SceneTexturesTest : public ::testing::Test {
  protected:
    // Clears the errors of the previous load first, so the list describes the latest one. The name
    // "textures.json" turns up as the prefix of the warnings.
    bool Load(const std::string& json) {
        errors.clear();
        return SceneLoader::LoadText(world, json, "textures.json", errors);
    }
    // Must stay above world, which takes the clock in its initialiser; members are initialised in
    // the order they are declared.
    ManualClock clock;
    World world{clock};
    std::vector<std::string> errors;
};

TEST_F(SceneTexturesTest, MaterialsNameTheirTextureAndTilingWhichIsMadeOnlyWhenDrawn) {
    ASSERT_TRUE(Load(R"({"materials": [
        {"name": "Road", "texture": "tex:road", "tiling": [7, 1], "offset": [0.5, 0]}],
        "objects": []})"))
        << errors[0];
    Material* road = world.Service<MaterialLibrary>().Find("Road");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->GetTextureName(Material::kMainTexture), "tex:road");
    EXPECT_EQ(road->mainTextureScale(), Vector2(7, 1));
    EXPECT_EQ(road->mainTextureOffset(), Vector2(0.5f, 0));
    // Has to come before mainTexture(), since that call is the first use and makes the texture.
    EXPECT_FALSE(TextureLibrary::Shared().IsMade("tex:road")) << "nothing drawn yet";
    const std::shared_ptr<Texture2D> texture = road->mainTexture();
    ASSERT_TRUE(texture);
    // The material gets its texture from the shared library, so both routes lead to the same
    // object.
    EXPECT_EQ(texture, TextureLibrary::Shared().Find("tex:road"));
}

TEST_F(SceneTexturesTest, UnknownNamesWarnWithTheObjectAndFieldAndDrawInTheirColour) {
    LogCapture log;
    // The load succeeds although three names resolve to nothing: an unknown texture or sprite is a
    // warning, not an error. The last two objects hold names that must not be warned about.
    ASSERT_TRUE(Load(R"({"materials": [{"name": "Lawn", "color": "#00FF00", "texture": "tex:gras"}],
      "objects": [{"name": "Canvas", "children": [
        {"name": "Icon", "components": [{"type": "Image", "fields": {"sprite": "tex:cion"}}]},
        {"name": "Photo", "components": [{"type": "RawImage", "fields": {"texture": "tex:pht"}}]},
        {"name": "Minimap", "components": [
          {"type": "RawImage", "fields": {"texture": "MinimapView"}}]},
        {"name": "Wood", "components": [
          {"type": "Image", "fields": {"sprite": "tex:wood#0,0,32,32"}}]}]}]})"))
        << errors[0];
    // A material is located by its index and name, a component by its object's path, its type and
    // the field.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "textures.json: materials[0] \"Lawn\": texture \"tex:gras\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/Icon: Image: sprite \"tex:cion\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/Photo: RawImage: texture \"tex:pht\""));
    EXPECT_TRUE(log.Contains("it is drawn in its colour"));
    EXPECT_FALSE(log.Contains("MinimapView")) << "render textures are named freely";
    EXPECT_FALSE(log.Contains("tex:wood"));

    Material* lawn = world.Service<MaterialLibrary>().Find("Lawn");
    ASSERT_TRUE(lawn);
    // The lookup gives null, and the colour from the scene data is still there to draw with.
    EXPECT_EQ(lawn->mainTexture(), nullptr);
    EXPECT_EQ(lawn->color(), Color::Green());
    EXPECT_FALSE(TextureLibrary::Shared().IsMade("tex:wood")) << "checked, not drawn";
}

TEST_F(SceneTexturesTest, BadTilingIsAnError) {
    // Tiling needs two numbers. Unlike an unknown texture name, a malformed value makes the load
    // fail.
    EXPECT_FALSE(Load(R"({"materials": [{"name": "M", "tiling": [1]}], "objects": []})"));
    // Stops the test here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("materials[0] \"M\": tiling"), std::string::npos) << errors[0];
}

}  // namespace
