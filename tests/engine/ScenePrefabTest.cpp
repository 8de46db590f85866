/*
 * Writes a small scene folder to disk and loads it through SceneLoader, to check that a scene can
 * place copies of objects kept in prefab files. One prefab, the car, itself places two copies of
 * another, the wheel, so names, overrides and references are tested at two depths. The first test
 * looks at the objects a good load leaves in the world. The second feeds in faulty entries and
 * expects an error with no object left behind. The prefab files must be written before the load,
 * since the scene names them by path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and its own empty world. The clock is declared before the world
// because members are built in declaration order, so the world is handed a clock that already
// exists, and which outlives it on destruction.
class ScenePrefabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // ends in them. The same buffer then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "ht-prefabs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // An ofstream does not create missing folders, so both levels have to exist before the
        // first Write.
        fs::create_directories(dir / "scenes" / "prefabs");
        // A car: its own parts referred to from the root, relative to wherever it is copied.
        Write("scenes/prefabs/car.json", R"({"objects": [{"name": "Car", "tag": "Vehicle",
            "components": [{"type": "LookAtConstraint", "fields": {"sources": [{"ref": "~/Body"}]}}],
            "children": [
              {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"material": "Grey"}}]},
              {"name": "Cone", "active": true},
              {"prefab": "wheel.json", "name": "WheelL", "position": [-1, 0, 0]},
              {"prefab": "wheel.json", "name": "WheelR", "position": [1, 0, 0]}]}],
            "materials": [{"name": "Grey", "color": "#808080"}]})");
        // The wheel refers to its own Hub with the same "~/" form that the car uses for its Body.
        // With one inside the other, a reference resolved from the wrong root would find no Hub or
        // the wrong one.
        Write("scenes/prefabs/wheel.json", R"({"objects": [{"name": "Wheel",
            "components": [{"type": "LookAtConstraint", "fields": {"sources": [{"ref": "~/Hub"}]}}],
            "children": [{"name": "Hub"}]}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    // Each call overwrites the same main.json, so a test can load several scenes in turn. Prefab
    // paths in the text are relative to the scenes folder, where main.json lies.
    bool Load(const std::string& main, std::vector<std::string>& errors) {
        Write("scenes/main.json", main);
        return SceneLoader::LoadFile(world, dir / "scenes" / "main.json", errors);
    }
    // Inactive objects too, which World::Find leaves out.
    GameObject* Object(const std::string& path) {
        // Walks down one name at a time, with null standing for the level of the roots. For
        // "Cars/Red" the first slash is at 4, so "Cars" is looked up among the roots and start
        // becomes 5. No slash follows, so the end is 8, "Red" is looked up among the children, and
        // start becomes 9, which ends the loop.
        GameObject* at = nullptr;
        size_t start = 0;
        while (start <= path.size()) {
            // Without a further slash find gives npos, which min turns into the end of the path,
            // so the last name needs no separate step.
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            // The list is chosen by the parent, so it has to be bound before the pointer is
            // cleared to mean "not found yet".
            const auto& candidates = at ? at->children() : world.roots();
            at = nullptr;
            // The loop does not stop at a match, so of several siblings with one name the last is
            // taken.
            for (GameObject* candidate : candidates)
                if (candidate->name() == name) at = candidate;
            if (!at) return nullptr;
            start = slash + 1;
        }
        return at;
    }
    // Gives the first target of the constraint, or null if no active object lies at the path.
    // Comparing this pointer with a Transform's address proves which copy the reference reached,
    // which a name could not, as the copies share their part names.
    Transform* SourceOf(const char* path) {
        GameObject* object = world.Find(path);
        return object ? object->GetComponent<LookAtConstraint>()->sources.at(0) : nullptr;
    }

    fs::path dir;
    ManualClock clock;
    World world{clock};
};

}  // namespace

TEST_F(ScenePrefabTest, CopiesTakeTheirOwnNamePlaceAndOverridesAndPointAtTheirOwnParts) {
    std::vector<std::string> errors;
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Cars", "children": [
        {"prefab": "prefabs/car.json", "name": "Red", "position": [5, 0, 0],
         "overrides": {"Body": {"MeshRenderer": {"material": "Red"}}, "Cone": {"active": false}}},
        {"prefab": "prefabs/car.json", "name": "Plain", "tag": "Parked"}]}],
        "materials": [{"name": "Red", "color": "#FF0000"}]})",
                     errors))
        << (errors.empty() ? "" : errors[0]);
    GameObject* red = world.Find("Cars/Red");
    ASSERT_NE(red, nullptr);
    // Red's entry sets no tag, so the prefab's own stays, while Plain below replaces it.
    EXPECT_EQ(red->tag(), "Vehicle");
    // Cars has no position of its own, so the 5 in Red's entry is also its place in the world.
    EXPECT_FLOAT_EQ(red->transform().position().x, 5.0f);
    EXPECT_EQ(world.Find("Cars/Red/Body")->GetComponent<MeshRenderer>()->materialName, "Red");
    EXPECT_EQ(world.Find("Cars/Plain/Body")->GetComponent<MeshRenderer>()->materialName, "Grey");
    // The override switches Red's Cone off, so it has to be looked up with Object. Plain's Cone,
    // from the same prefab, must stay on.
    EXPECT_FALSE(Object("Cars/Red/Cone")->activeSelf());
    EXPECT_TRUE(Object("Cars/Plain/Cone")->activeSelf());
    EXPECT_EQ(world.Find("Cars/Plain")->tag(), "Parked");
    // Each copy's references reach its own parts, nested copies included.
    EXPECT_EQ(SourceOf("Cars/Red"), &world.Find("Cars/Red/Body")->transform());
    EXPECT_EQ(SourceOf("Cars/Plain"), &world.Find("Cars/Plain/Body")->transform());
    // In a nested copy "~" means the wheel's root, not the car's, so the target is the Hub below
    // WheelR.
    EXPECT_EQ(SourceOf("Cars/Red/WheelR"), &world.Find("Cars/Red/WheelR/Hub")->transform());
    EXPECT_FLOAT_EQ(world.Find("Cars/Plain/WheelL")->transform().localPosition().x, -1.0f);
}

TEST_F(ScenePrefabTest, BadCopiesAreReportedNamingThePrefabAndNothingStarts) {
    Write("scenes/prefabs/two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    // The id sits on the child, not the root, so the ban must hold for the whole prefab and not
    // just its top object.
    Write("scenes/prefabs/withid.json",
          R"({"objects": [{"name": "A", "children": [{"name": "B", "id": "b"}]}]})");
    struct Case {
        const char* entry;
        const char* error;
    };
    // Neither none.json nor outside.json exists, yet they expect different errors: a path that
    // leaves the scene folder is refused for where it points, not for failing to open.
    const Case cases[] = {
        {R"({"prefab": "prefabs/car.json"})", "needs a \"name\""},
        {R"({"prefab": "prefabs/car.json", "name": "C", "components": []})",
         "cannot be set on a prefab copy"},
        {R"({"prefab": "prefabs/car.json", "name": "C", "overrides": {"Roof": {"active": false}}})",
         "override \"Roof\": no such object"},
        {R"({"prefab": "prefabs/car.json", "name": "C", "overrides": {"Body": {"Light": {"range": 2}}}})",
         "neither an object key nor a component"},
        {R"({"prefab": "prefabs/two.json", "name": "C"})", "holds exactly one object"},
        {R"({"prefab": "prefabs/withid.json", "name": "C"})", "carry no id"},
        {R"({"prefab": "prefabs/none.json", "name": "C"})", "cannot open"},
        {R"({"prefab": "../outside.json", "name": "C"})", "outside the scene folder"},
    };
    // The cases share one world, so each relies on the one before having left it empty, which the
    // last check in the loop confirms.
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(Load(std::string(R"({"objects": [)") + c.entry + "]}", errors)) << c.entry;
        ASSERT_FALSE(errors.empty()) << c.entry;
        // Only the first error is compared, so the fault itself must be reported ahead of anything
        // that follows from it.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.entry << " -> " << errors[0];
        EXPECT_NE(errors[0].find("prefab"), std::string::npos) << errors[0];
        EXPECT_TRUE(world.roots().empty()) << c.entry;
    }
}
