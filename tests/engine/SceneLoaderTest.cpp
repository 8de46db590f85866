/*
 * Checks that scene JSON becomes live objects with their fields, references and call lists set,
 * and that a bad scene is refused with a message saying where the mistake is. Two small components
 * are registered with the reflection system: one receives calls and the other has fields of many
 * kinds for the loader to fill. Both note their waking in a shared list, which the tests read to
 * learn what woke and in which order. The fixture empties that list before each test, and its Load
 * helper empties the error list before each text it loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// The loader creates the components itself, so they have no way to reach the fixture and report
// through this global instead. Entries have the form Type@Object.
std::vector<std::string> gAwakes;

enum class Mood { Calm = 0, Playful = 1, Sleepy = 2 };

// Add sums its arguments instead of storing the last one, so a call that is made twice or goes
// astray shows in the total.
class SceneTarget : public Component {
  public:
    int total = 0;
    void Add(int amount) { total += amount; }
    void Reset() { total = 0; }
    void Awake() override { gAwakes.push_back("SceneTarget@" + name()); }
};

class SceneProbe : public Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vector2 offset2;
    Vector3 offset3;
    Vector4 offset4;
    Quaternion turn;
    Color tint;
    Mood mood = Mood::Calm;
    GameObject* other = nullptr;
    SceneTarget* target = nullptr;
    std::vector<SceneTarget*> targets;
    std::vector<int> numbers;
    CallList onFire;

    // What Awake saw: references must already be wired then.
    SceneTarget* targetInAwake = nullptr;
    size_t targetsInAwake = 0;
    void Awake() override {
        gAwakes.push_back("SceneProbe@" + name());
        targetInAwake = target;
        targetsInAwake = targets.size();
    }
};

// Call lists in a scene find methods by these strings, and the argument kind follows from the
// method: Add needs an int and Reset accepts none.
HT_REFLECT(SceneTarget, Component) {
    type.Method("Add", &SceneTarget::Add);
    type.Method("Reset", &SceneTarget::Reset);
}

// The strings are the keys a scene may use under "fields"; a key that isn't registered is an
// error. The two members that record what Awake saw are left out, so a scene cannot set them.
HT_REFLECT(SceneProbe, Component) {
    type.Field("flag", &SceneProbe::flag);
    type.Field("count", &SceneProbe::count);
    type.Field("speed", &SceneProbe::speed);
    type.Field("label", &SceneProbe::label);
    type.Field("offset2", &SceneProbe::offset2);
    type.Field("offset3", &SceneProbe::offset3);
    type.Field("offset4", &SceneProbe::offset4);
    type.Field("turn", &SceneProbe::turn);
    type.Field("tint", &SceneProbe::tint);
    type.Field("mood", &SceneProbe::mood);
    type.Field("other", &SceneProbe::other);
    type.Field("target", &SceneProbe::target);
    type.Field("targets", &SceneProbe::targets);
    type.Field("numbers", &SceneProbe::numbers);
    type.Field("onFire", &SceneProbe::onFire);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Searches below the given parent and, unlike the world's Find, also returns inactive objects,
// which the test of the locked panel entry depends on.
GameObject& Child(GameObject& parent, std::string_view path) {
    GameObject* found = parent.FindChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { gAwakes.clear(); }

    // Clearing first keeps messages of an earlier load out of the next check. The name "test.json"
    // is only a label for error messages, and the expected texts below begin with it.
    bool Load(const std::string& json) {
        errors.clear();
        return SceneLoader::LoadText(world, json, "test.json", errors);
    }

    ManualClock clock;
    // Built from the clock, so it has to stay declared after it.
    World world{clock};
    std::vector<std::string> errors;
};

TEST_F(SceneLoaderTest, MenuSceneBuildsHierarchyAndWiresTheButton) {
    ASSERT_TRUE(SceneLoader::LoadFile(world, HT_TEST_DATA_DIR "/scenes/menu.json", errors))
        << Joined(errors);
    world.Step();

    ASSERT_EQ(world.roots().size(), 3u);
    EXPECT_EQ(world.roots()[0]->name(), "Probe");
    EXPECT_EQ(world.roots()[1]->name(), "Canvas");
    EXPECT_EQ(world.roots()[2]->name(), "Scoreboard");
    GameObject& canvas = *world.roots()[1];
    EXPECT_EQ(canvas.tag(), "UI");
    EXPECT_EQ(canvas.layer(), 5);
    EXPECT_EQ(world.FindWithTag("Score"), world.roots()[2]);

    Transform& panel = Child(canvas, "Panel").transform();
    EXPECT_EQ(panel.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(panel.localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(panel.localScale(), Vector3(2, 2, 2));

    // Locked is inactive, so it is reached through its parent here, while the lookup by path in
    // the world must give null. Its components are set up all the same, as the button's flag
    // shows.
    GameObject& locked = Child(canvas, "Panel/Locked");
    EXPECT_FALSE(locked.activeSelf());
    EXPECT_EQ(world.Find("Canvas/Panel/Locked"), nullptr);
    EXPECT_FALSE(locked.GetComponent<Button>()->interactable);

    auto* score = world.roots()[2]->GetComponent<SceneTarget>();
    auto* extra = Child(canvas, "Panel/Extra").GetComponent<SceneTarget>();
    auto* play = Child(canvas, "Panel/PlayButton").GetComponent<Button>();
    // Two clicks bring the scoreboard to 10 and Extra to 4, which is 5 and 2 a click. One button
    // thus drives two targets, each with its own argument.
    ASSERT_TRUE(play->Click());
    ASSERT_TRUE(play->Click());
    EXPECT_EQ(score->total, 10);
    EXPECT_EQ(extra->total, 4);

    // The probe's call list resets the scoreboard: wired by id across roots.
    world.roots()[0]->GetComponent<SceneProbe>()->onFire.Invoke();
    EXPECT_EQ(score->total, 0);
}

TEST_F(SceneLoaderTest, EveryFieldKindIsSetBeforeAwake) {
    ASSERT_TRUE(SceneLoader::LoadFile(world, HT_TEST_DATA_DIR "/scenes/menu.json", errors))
        << Joined(errors);
    auto* probe = world.roots()[0]->GetComponent<SceneProbe>();
    auto* score = world.roots()[2]->GetComponent<SceneTarget>();
    auto* extra = world.Find("Canvas/Panel/Extra")->GetComponent<SceneTarget>();

    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->offset2, Vector2(1, 2));
    EXPECT_EQ(probe->offset3, Vector3(1, 2, 3));
    EXPECT_EQ(probe->offset4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(probe->turn, Quaternion::Euler(0, 90, 0));
    // The file's alpha is a byte, so 128 becomes 128/255, about 0.502, and not exactly a half.
    EXPECT_EQ(probe->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(probe->mood, Mood::Sleepy);
    EXPECT_EQ(probe->other, world.Find("Canvas/Panel"));
    EXPECT_EQ(probe->target, score);
    // A null entry keeps its place in the list, so the entries after it don't move up.
    EXPECT_EQ(probe->targets, (std::vector<SceneTarget*>{score, nullptr, extra}));
    EXPECT_EQ(probe->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(probe->enabled());

    // Probe is the first root, yet its Awake saw references to objects listed after it;
    // a disabled component still wakes.
    EXPECT_EQ(probe->targetInAwake, score);
    EXPECT_EQ(probe->targetsInAwake, 3u);
    // No Step has run, so the waking happened within the load itself. It goes root by root with
    // children before the next root, which puts Extra, under Canvas, ahead of Scoreboard.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"SceneProbe@Probe", "SceneTarget@Extra",
                                                 "SceneTarget@Scoreboard"}));
}

TEST_F(SceneLoaderTest, AlternativeValueForms) {
    // Looser spellings that must still load: 2.0 counts as an int because it has no fraction, the
    // quaternion (0, 0, 0, 2) is normalised to the identity, and a colour of three numbers gets
    // alpha 1. The "#tid" reference points to an object listed later, and naming a component for
    // an object field still yields the object.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "T", "components": [{"type": "SceneTarget"}]},
        {"name": "P", "components": [{"type": "SceneProbe", "fields": {
            "count": 2.0, "speed": 3, "turn": {"quaternion": [0, 0, 0, 2]},
            "tint": [0, 0.5, 1], "other": {"ref": "#tid", "component": "SceneTarget"},
            "target": {"ref": "T", "component": "SceneTarget"}}}]},
        {"name": "U", "id": "tid", "components": [{"type": "SceneTarget"}]}
    ]})"))
        << Joined(errors);
    auto* probe = world.roots()[1]->GetComponent<SceneProbe>();
    EXPECT_EQ(probe->count, 2);
    EXPECT_FLOAT_EQ(probe->speed, 3.0f);
    EXPECT_EQ(probe->turn, Quaternion::Identity());
    EXPECT_EQ(probe->tint, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(probe->target, world.roots()[0]->GetComponent<SceneTarget>());
    EXPECT_EQ(probe->other, world.roots()[2]);
}

// The fragments are searched for in all the reported lines together, so their order doesn't matter
// and extra messages are no failure.
struct BadScene {
    const char* label;
    std::string json;
    std::vector<std::string> fragments;  // each must appear in one error line
};

// A scene whose object Root/Child holds a component described by `component`.
std::string WithComponent(const std::string& component) {
    return R"({"objects": [
        {"name": "Root", "children": [{"name": "Child", "components": [)" +
           component + R"(]}]},
        {"name": "Target", "id": "t", "components": [{"type": "SceneTarget"}]}
    ]})";
}

// Wraps the fields in a probe on Root/Child. The object with id "t" that comes along gives
// references a valid target, so a case can be wrong in just one place.
std::string WithProbeFields(const std::string& fields) {
    return WithComponent(R"({"type": "SceneProbe", "fields": {)" + fields + "}}");
}

// Makes the given call the first and only entry of the list, which is why the expected messages
// speak of onFire[0].
std::string WithCall(const std::string& call) {
    return WithProbeFields(R"("onFire": [)" + call + "]");
}

// Misspelt keys and names here are deliberate, since they are what is tested. A message goes from
// the outside in: file label, object path, then component and field or index, then the problem. An
// object without a usable name is given by its position instead, as in objects[1] or
// A/children[0]. The last case has mistakes in two objects and expects all three messages, so
// loading must not stop at the first.
const BadScene kBadScenes[] = {
    {"unknown type",
     WithComponent(R"({"type": "Buton"})"),
     {"test.json: Root/Child: components[0]: unknown component type \"Buton\""}},
    {"abstract type",
     WithComponent(R"({"type": "Component"})"),
     {"Root/Child: components[0]: component type Component cannot be created"}},
    {"transform as component",
     WithComponent(R"({"type": "Transform"})"),
     {"Root/Child: components[0]: the transform is set with"}},
    {"unknown field",
     WithProbeFields(R"("cuont": 1)"),
     {"test.json: Root/Child: SceneProbe.cuont: unknown field"}},
    {"unknown component key",
     WithComponent(R"({"type": "SceneProbe", "feilds": {}})"),
     {"Root/Child: SceneProbe: unknown key \"feilds\""}},
    {"wrong kind",
     WithProbeFields(R"("count": "three")"),
     {"Root/Child: SceneProbe.count: expected an int, got \"three\""}},
    {"int with a fraction",
     WithProbeFields(R"("count": 1.5)"),
     {"SceneProbe.count: expected an int, got 1.5"}},
    {"short vector",
     WithProbeFields(R"("offset3": [1, 2])"),
     {"SceneProbe.offset3: expected an array of 3 numbers"}},
    {"bad color", WithProbeFields(R"("tint": "#12")"), {"SceneProbe.tint: expected [r, g, b]"}},
    {"bad path",
     WithProbeFields(R"("target": {"ref": "Root/Nope"})"),
     {"SceneProbe.target: no object at path \"Root/Nope\""}},
    {"bad id",
     WithProbeFields(R"("other": {"ref": "#nope"})"),
     {"SceneProbe.other: no object has id \"nope\""}},
    {"object lacks the component",
     WithProbeFields(R"("target": {"ref": "Root"})"),
     {"SceneProbe.target: Root has no SceneTarget"}},
    {"component of the wrong type",
     WithProbeFields(R"("target": {"ref": "#t", "component": "Button"})"),
     {"SceneProbe.target: Button is not a SceneTarget"}},
    {"bad list element",
     WithProbeFields(R"("targets": [{"ref": "#t"}, 5])"),
     {"SceneProbe.targets[1]: expected null, {\"ref\""}},
    {"missing template",
     WithProbeFields(R"("other": {"template": "Ghost"})"),
     {"SceneProbe.other: no template named \"Ghost\""}},
    {"unknown method",
     WithCall(R"({"target": "#t", "component": "SceneTarget", "method": "Ad", "arg": 1})"),
     {"Root/Child: SceneProbe.onFire[0]: SceneTarget has no method \"Ad\""}},
    {"argument of the wrong kind",
     WithCall(R"({"target": "#t", "component": "SceneTarget", "method": "Add", "arg": "five"})"),
     {"Root/Child: SceneProbe.onFire[0].arg: expected an int, got \"five\""}},
    {"missing argument",
     WithCall(R"({"target": "#t", "component": "SceneTarget", "method": "Add"})"),
     {"SceneProbe.onFire[0]: Add takes an int argument"}},
    {"argument for none",
     WithCall(R"({"target": "#t", "component": "SceneTarget", "method": "Reset", "arg": 1})"),
     {"SceneProbe.onFire[0]: Reset takes no argument"}},
    {"call target lacks component",
     WithCall(R"({"target": "Root", "component": "SceneTarget", "method": "Reset"})"),
     {"SceneProbe.onFire[0]: Root has no SceneTarget"}},
    {"duplicate id",
     R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
     {"test.json: B: duplicate id \"x\" (also on A)"}},
    {"missing name",
     R"({"objects": [{"name": "A"}, {"tag": "Player"}]})",
     {"test.json: objects[1]: missing \"name\""}},
    {"slash in name",
     R"({"objects": [{"name": "A", "children": [{"name": "B/C"}]}]})",
     {"test.json: A/children[0]: name \"B/C\" contains '/'"}},
    {"unknown object key",
     R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
     {"test.json: A: unknown key \"positon\""}},
    {"unknown document key",
     R"({"objects": [], "templtes": []})",
     {"test.json: unknown key \"templtes\""}},
    {"syntax error",
     "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     {"test.json: parse error at line 3"}},
    {"number too large",
     R"({"objects": [{"name": "A", "layer": 1e999}]})",
     {"test.json: number overflow parsing '1e999'"}},
    {"several errors at once",
     R"({"objects": [
        {"name": "A", "layer": "five", "components": [{"type": "Nope"}]},
        {"name": "B", "position": [0, 0]}]})",
     {"A: \"layer\": expected an int", "A: components[0]: unknown component type \"Nope\"",
      "B: \"position\": expected an array of 3 numbers"}},
};

TEST_F(SceneLoaderTest, BadScenesReportWhereAndStartNothing) {
    for (const BadScene& bad : kBadScenes) {
        SCOPED_TRACE(bad.label);
        // The cases share one world and one list of wakings, so each starts from an empty list.
        gAwakes.clear();
        EXPECT_FALSE(Load(bad.json));
        std::string all = Joined(errors);
        for (const std::string& fragment : bad.fragments)
            EXPECT_NE(all.find(fragment), std::string::npos) << "missing: " << fragment << "\n"
                                                             << all;
        EXPECT_TRUE(world.roots().empty());
        // Nothing may be left waiting either: a step would give a half-built object its chance to
        // wake, and the list must still be empty after it.
        world.Step();
        EXPECT_TRUE(gAwakes.empty());
    }
}

TEST_F(SceneLoaderTest, MissingFileIsReported) {
    EXPECT_FALSE(SceneLoader::LoadFile(world, HT_TEST_DATA_DIR "/scenes/absent.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent.json: cannot open"), std::string::npos);
}

TEST_F(SceneLoaderTest, TemplatesCopyWithInternalReferencesRemapped) {
    // The template refers to its own gun by id and by path, and to the scoreboard outside it. A
    // copy must treat the two differently: inner references move to the copy's own parts and outer
    // ones stay as they are.
    ASSERT_TRUE(Load(R"({
      "objects": [
        {"name": "Scoreboard", "components": [{"type": "SceneTarget"}]},
        {"name": "Spawner", "components": [{"type": "SceneProbe",
           "fields": {"other": {"template": "Enemy"}}}]}
      ],
      "templates": [
        {"name": "Enemy", "tag": "Enemy", "components": [{"type": "SceneProbe", "fields": {
            "target": {"ref": "#gun"},
            "targets": [{"ref": "Enemy/Gun"}, {"ref": "Scoreboard"}],
            "other": {"ref": "Scoreboard"},
            "onFire": [{"target": "#gun", "component": "SceneTarget", "method": "Add", "arg": 3}]}}],
         "children": [{"name": "Gun", "id": "gun", "components": [{"type": "SceneTarget"}]}]}
      ]
    })"))
        << Joined(errors);
    world.Step();

    GameObject* enemy = world.FindTemplate("Enemy");
    ASSERT_NE(enemy, nullptr);
    // Templates are kept apart from the scene's objects, so the ordinary lookup misses them and
    // only FindTemplate returns them. A field set with "template" points to the template itself,
    // not to a copy.
    EXPECT_EQ(world.Find("Enemy"), nullptr);
    EXPECT_EQ(world.roots()[1]->GetComponent<SceneProbe>()->other, enemy);
    // Templates never wake.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"SceneTarget@Scoreboard", "SceneProbe@Spawner"}));

    gAwakes.clear();
    GameObject& copy = world.Instantiate(*enemy);
    EXPECT_EQ(copy.name(), "Enemy(Clone)");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_TRUE(copy.activeInHierarchy());
    auto* probe = copy.GetComponent<SceneProbe>();
    auto* gun = Child(copy, "Gun").GetComponent<SceneTarget>();
    auto* templateGun = Child(*enemy, "Gun").GetComponent<SceneTarget>();
    auto* scoreboard = world.roots()[0]->GetComponent<SceneTarget>();
    EXPECT_EQ(probe->target, gun);
    // The probe's Awake already saw the copy's gun, so references are moved over before anything
    // in the copy wakes.
    EXPECT_EQ(probe->targetInAwake, gun);
    EXPECT_EQ(probe->targets, (std::vector<SceneTarget*>{gun, scoreboard}));
    EXPECT_EQ(probe->other, world.roots()[0]);  // outside the template: kept
    // The target of a call list is moved as well: the 3 goes to the copy's gun, while the
    // template's gun stays at 0.
    probe->onFire.Invoke();
    EXPECT_EQ(gun->total, 3);
    EXPECT_EQ(templateGun->total, 0);
    // Only the copy's two components woke, parent before child, and that happened inside
    // Instantiate, as no step has run since.
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"SceneProbe@Enemy(Clone)", "SceneTarget@Gun"}));
}

TEST_F(SceneLoaderTest, DuplicateTemplateNameIsAnError) {
    EXPECT_FALSE(Load(R"({"objects": [], "templates": [{"name": "E"}, {"name": "E"}]})"));
    EXPECT_NE(Joined(errors).find("test.json: E: a template named \"E\" already exists"),
              std::string::npos)
        << Joined(errors);
    EXPECT_TRUE(world.roots().empty());
    // The first "E" was fine by itself, but a failed load keeps none of its templates, so this one
    // must be gone too.
    EXPECT_EQ(world.FindTemplate("E"), nullptr);
}

}  // namespace
