/*
 * Tests the content check as a whole against a fixture folder, then its known-gaps list and its
 * source scanner on their own. The components defined here are registered by reflection, so the
 * fixture's scenes can use them by name and the check can report their fields. The first test also
 * writes a small source file to the temporary folder and compares the full problem list. The other
 * two work from problems and source text built in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "tools/contentcheck/ContentCheck.h"
#include "tools/contentcheck/KnownGaps.h"
#include "tools/contentcheck/SourceScan.h"

namespace fs = std::filesystem;

namespace {

// Binds its button's click in Start, as menus do: the check must see that as wired.
class FixtureBinder : public engine::Component {
  public:
    engine::Button* button = nullptr;
    int clicks = 0;
    void Start() override {
        if (button) button->onClick.AddListener([this] { ++clicks; });
    }
    void Count() { ++clicks; }
};

class FixtureOpener : public engine::Component {
  public:
    engine::GameObject* panel = nullptr;
    float openAfter = 0.0f;  // seconds; a prompt that comes by itself
    int clicks = 0;
    void Start() override {
        // A zero or negative delay schedules nothing, so the panel then opens only through a call
        // to Open.
        if (openAfter > 0.0f) Invoke("Open", openAfter);
    }
    void Open() {
        if (panel) panel->SetActive(true);
    }
    void Close() {
        if (panel) panel->SetActive(false);
    }
    void Count() { ++clicks; }
};

// Compares the tags its data names, as a trigger zone would.
class FixtureTagFilter : public engine::Component {
  public:
    // These values live in scene data, so the check has to find them through the field: "Ghost" is
    // reported against FixtureTagFilter.tags and not against a source file.
    std::vector<std::string> tags;
};

HT_REFLECT(FixtureBinder, engine::Component) {
    type.Field("button", &FixtureBinder::button);
    type.Method("Count", &FixtureBinder::Count);
}

HT_REFLECT(FixtureOpener, engine::Component) {
    type.Field("panel", &FixtureOpener::panel);
    type.Field("openAfter", &FixtureOpener::openAfter);
    type.Method("Open", &FixtureOpener::Open);
    type.Method("Close", &FixtureOpener::Close);
    type.Method("Count", &FixtureOpener::Count);
}

HT_REFLECT(FixtureTagFilter, engine::Component) {
    type.Field("tags", &FixtureTagFilter::tags);
}

const fs::path kFixture = fs::path(HT_CONTENT_TEST_DIR) / "fixture";

// A folder named "game" with one source file, as the check reads the real code.
fs::path SourcesWith(const std::string& text) {
    // The process id keeps test processes running side by side out of each other's folder. A
    // second call in the same process overwrites the source file.
    const fs::path root =
        fs::temp_directory_path() / ("contentcheck-" + std::to_string(::getpid()));
    fs::create_directories(root / "game");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(root / "game" / "Sensor.cpp") << text;
    return root / "game";
}

// A key holds scene, path and fault but not the detail, which is why the details are checked
// separately.
std::vector<std::string> Keys(const std::vector<contentcheck::ContentProblem>& problems) {
    std::vector<std::string> keys;
    for (const auto& p : problems) keys.push_back(p.Key());
    return keys;
}

}  // namespace

TEST(ContentCheck, NamesSceneObjectAndFaultForEachKindOfProblem) {
    contentcheck::ContentCheck::Options options;
    options.contentDir = kFixture;
    // "Spirit" is compared through a constant and must be resolved to its text. "Player" is
    // compared too but is missing from the expected list, so the check must stay silent about it.
    options.sourceDirs = {
        SourcesWith("constexpr const char* kSpirit = \"Spirit\";\n"
                    "bool Seen(const GameObject& o) { return o.CompareTag(\"Player\") || "
                    "o.CompareTag(kSpirit); }\n"
                    "void Next(SceneLoader& l) { l.LoadScene(\"Credits\"); }\n")};
    const auto problems = contentcheck::ContentCheck(options).Run();

    const std::vector<std::string> expected = {
        "(sources): game/Sensor.cpp: compares tag \"Spirit\", which no object in any scene carries",
        "(sources): game/Sensor.cpp: loads scene \"Credits\", which is not in the build order",
        "Broken: does not load: scenes/Broken.json: Menu: FixtureBinder.button: no object at "
        "path \"Menu/Missing\"",
        "Overlay: Menu/Play: takes taps through a screen of Dialog",
        "Screens: Menu/Play: shows and takes taps over a screen of Menu",
        "Screens: Menu/Shop/Buy: is covered by Top/Banner",
        "Timed: Menu/Play: shows and takes taps over a screen of Menu",
        "Wiring: Barrel: MeshRenderer.material names material \"Fixture/Rde\", which the scene "
        "does not define",
        "Wiring: Gate: FixtureTagFilter.tags: compares tag \"Ghost\", which no object in any "
        "scene carries",
        "Wiring: Menu/Badge: Image names the unknown icon \"coyn\"",
        "Wiring: Menu/Hidden: Button has no onClick handler and no noHandler reason",
        "Wiring: Menu/Idle: Button has no onClick handler and no noHandler reason",
        "Wiring: Menu/Stale: Button has a handler but still says noHandler",
    };
    // The comparison is exact and ordered, so an extra, missing or moved problem fails the test.
    EXPECT_EQ(Keys(problems), expected);
    // The details say where it was seen and what the tap hit.
    for (const auto& p : problems) {
        // Both problems looked for in this loop are in the expected list, so the conditions find a
        // match whenever the comparison above holds.
        if (p.scene == "Screens" && p.path == "Menu/Play") {
            EXPECT_EQ(p.detail, "Menu/Shop after clicking Menu/Play, the tap lands on Menu/Play");
        }
        if (p.scene == "Timed") {
            EXPECT_EQ(p.detail, "Menu/Offer after waiting 6 s, the tap lands on Menu/Play");
        }
    }
}

TEST(ContentCheck, KnownGapsFailOnNewProblemsAndOnLinesThatNoLongerOccur) {
    const fs::path file = fs::temp_directory_path() / ("known-gaps-" + std::to_string(::getpid()));
    const contentcheck::ContentProblem idle{"Menu", "Canvas/Idle", "no handler", "at start"};
    const contentcheck::ContentProblem dim{"Menu", "Canvas/Play", "shows through Dim", ""};
    std::string error;
    // The idle problem is passed twice on purpose: three problems are written, and two keys must
    // come back.
    ASSERT_TRUE(contentcheck::KnownGaps::Write(file, {idle, dim, idle}, error)) << error;

    contentcheck::KnownGaps gaps;
    ASSERT_TRUE(gaps.Read(file, error)) << error;
    EXPECT_EQ(gaps.keys().size(), 2u);  // the header's comments are not gaps
    // Clean needs both directions: no problem outside the list, and no listed key that failed to
    // occur.
    EXPECT_TRUE(gaps.Compare({idle, dim}).clean());

    const contentcheck::ContentProblem fresh{"Town", "", "does not load", ""};
    // The idle problem matches its line, the fresh one has no line and is unexpected, and the dim
    // one has a line but did not occur, so it is gone.
    const auto result = gaps.Compare({idle, fresh});
    // An assertion that stops the test is needed here, because the next line indexes the first
    // element.
    ASSERT_EQ(result.unexpected.size(), 1u);
    EXPECT_EQ(result.unexpected[0].Key(), "Town: does not load");
    EXPECT_EQ(result.gone, std::vector<std::string>{dim.Key()});
    fs::remove(file);

    // With the file removed, reading the same path must fail and give the reason in error.
    EXPECT_FALSE(gaps.Read(file, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(ContentCheck, SourceScanTakesLiteralsAndNamedConstantsOnly) {
    contentcheck::SourceScan scan;
    // This constant is declared in one text and used in another under a class prefix, so names
    // must resolve across files.
    scan.ScanText("game/Names.h", "static constexpr const char* kCarHandleTag = \"Carhandle\";\n");
    // Two constants, kTag and kMenu, are declared below their use, so a use cannot be settled
    // until the rest of the text has been read.
    scan.ScanText("game/Zone.cpp",
                  "if (zone.CompareTag(Trigger::kCarHandleTag)) Enter();\n"
                  "if (o.tag() == \"Coin\") Take();\n"
                  "auto* sound = world.FindWithTag(kTag);\n"
                  "constexpr char kTag[] = \"SoundManager\";\n"
                  "return other.CompareTag(tag);  // a field: the data check's business\n"
                  "loader->LoadScene(kMenu);\n"
                  "constexpr const char* kMenu = \"Menu\";\n");
    std::vector<std::string> tags;
    for (const auto& [tag, use] : scan.comparedTags())
        tags.push_back(tag + "@" + use.file + ":" + std::to_string(use.line));
    // Lines count from 1 within each scanned text, and a tag is placed where it is compared, not
    // where its constant is declared. The comparison with the plain variable adds nothing.
    EXPECT_EQ(tags, (std::vector<std::string>{"Carhandle@game/Zone.cpp:1", "Coin@game/Zone.cpp:2",
                                              "SoundManager@game/Zone.cpp:3"}));
    // Guards the begin() below, which must not be dereferenced on an empty result.
    ASSERT_EQ(scan.loadedScenes().size(), 1u);
    EXPECT_EQ(scan.loadedScenes().begin()->first, "Menu");
}
