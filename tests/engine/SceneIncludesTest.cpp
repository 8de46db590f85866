/*
 * Checks how scene files pull in other files through include entries. Each test writes small JSON
 * files into a fresh temporary folder, loads scenes/main.json from it into a world, and then looks
 * at the objects, templates and materials that arrived or at the errors reported. Files have to be
 * written before the load, and a test may overwrite the main file and load again into the same
 * world. The folder is removed after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SceneIncludesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in the string it is given, so the pattern must be a
        // writable copy and the folder's name can be read from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "ht-includes-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "scenes" / "parts");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    bool Load(std::vector<std::string>& errors) {
        return SceneLoader::LoadFile(world, dir / "scenes" / "main.json", errors);
    }

    fs::path dir;
    ManualClock clock;
    World world{clock};
};

}  // namespace

TEST_F(SceneIncludesTest, FragmentsSpliceObjectsChildrenAndTemplates) {
    Write("scenes/main.json", R"({"objects": [
        {"name": "Canvas", "children": [{"include": "parts/menu.json"}]},
        {"include": "parts/world.json"}]})");
    Write("scenes/parts/menu.json", R"({"objects": [{"name": "Menu"}, {"name": "Shop"}],
        "templates": [{"name": "Coin"}]})");
    Write("scenes/parts/world.json", R"({"objects": [{"name": "Town",
        "children": [{"include": "deeper.json"}]}]})");
    // The include in parts/world.json says just "deeper.json", so its path is taken from the
    // folder of the including file, not from that of the main scene.
    Write("scenes/parts/deeper.json", R"({"objects": [{"name": "Park"}]})");
    std::vector<std::string> errors;
    ASSERT_TRUE(Load(errors)) << (errors.empty() ? "" : errors[0]);
    // One include entry is replaced by all the objects of its fragment, so Canvas gets both Menu
    // and Shop as children.
    EXPECT_NE(world.Find("Canvas/Menu"), nullptr);
    EXPECT_NE(world.Find("Canvas/Shop"), nullptr);
    EXPECT_NE(world.Find("Town/Park"), nullptr);
    EXPECT_NE(world.FindTemplate("Coin"), nullptr);
}

TEST_F(SceneIncludesTest, BadIncludesAreReportedAndNothingStarts) {
    struct Case {
        const char* main;
        const char* error;
    };
    // This file exists and holds a valid scene, so only the rule about the scene folder can make
    // its include fail.
    Write("secret.json", R"({"objects": [{"name": "Outside"}]})");
    Write("scenes/parts/loop.json", R"({"objects": [{"include": "loop.json"}]})");
    const Case cases[] = {
        {R"({"objects": [{"include": "../secret.json"}]})", "outside the scene folder"},
        {R"({"objects": [{"include": "parts/loop.json"}]})", "includes itself"},
        {R"({"objects": [{"include": "parts/none.json"}]})", "cannot open"},
        {R"({"objects": [{"include": 3}]})", "an include entry is"},
        {R"({"objects": [{"include": "parts/loop.json", "name": "x"}]})", "an include entry is"},
    };
    // All cases load into one world, so anything a failed load left behind would show up in the
    // check for empty roots.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        Write("scenes/main.json", c.main);
        std::vector<std::string> errors;
        EXPECT_FALSE(Load(errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_TRUE(world.roots().empty());
    }
}

TEST_F(SceneIncludesTest, MaterialsFromFragmentsAreDefinedBeforeObjectsWake) {
    Write("scenes/main.json", R"({"materials": [{"name": "Grass", "color": "#00FF00"}],
        "objects": [{"include": "parts/props.json"}]})");
    Write("scenes/parts/props.json", R"({"materials": [{"name": "Lamp", "color": [1, 1, 0],
        "shader": "Unlit", "emission": true, "floats": {"_Rotation": 45}}],
        "objects": [{"name": "Post"}]})");
    std::vector<std::string> errors;
    ASSERT_TRUE(Load(errors)) << (errors.empty() ? "" : errors[0]);
    auto& library = world.Service<MaterialLibrary>();
    ASSERT_NE(library.Find("Grass"), nullptr);
    EXPECT_EQ(library.Find("Grass")->color(), Color(0, 1, 0, 1));
    Material* lamp = library.Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->shaderName, "Unlit");
    // The file's "emission" flag arrives as a shader keyword, while entries under "floats" keep
    // their own names.
    EXPECT_TRUE(lamp->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(lamp->GetFloat("_Rotation"), 45.0f);

    // This one material has two mistakes, and both must be reported from a single load, the
    // unknown key ahead of the empty name.
    Write("scenes/main.json", R"({"materials": [{"name": "", "colour": 1}], "objects": []})");
    errors.clear();
    EXPECT_FALSE(Load(errors));
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors[0].find("unknown key \"colour\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("non-empty string \"name\""), std::string::npos) << errors[1];
}
