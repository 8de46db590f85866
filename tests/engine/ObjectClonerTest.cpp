/*
 * Tests what World::Instantiate makes of an object tree: a copy with the same state, whose
 * references into the tree point at the copied objects while references to the outside stay as
 * they were. A probe component offers several kinds of reflected reference and notes what it sees
 * in Awake, which shows that fields are wired before scripts wake. Wake order goes into a shared
 * list that is emptied before each test, and again once the originals are built where their own
 * wakes could mix in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"

using namespace engine;

namespace {

// Global because a copy can wake inside Instantiate, before the test holds any pointer to it.
std::vector<std::string> gWakes;

class CloneProbe : public Component {
  public:
    int value = 0;
    GameObject* other = nullptr;
    CloneProbe* peer = nullptr;
    std::vector<CloneProbe*> peers;
    CallList onPing;

    // These two are left out of the reflection block below; they are snapshots taken in Awake, so
    // they show whether the fields were filled before or after it ran.
    CloneProbe* peerInAwake = nullptr;
    int valueInAwake = -1;
    void Awake() override {
        gWakes.push_back(gameObject().Path());
        peerInAwake = peer;
        valueInAwake = value;
    }
    void Bump(int amount) { value += amount; }
};

// Calls stored in onPing find their method by name, so the string "Bump" here must match the one
// used in the tests.
HT_REFLECT(CloneProbe, Component) {
    type.Field("value", &CloneProbe::value);
    type.Field("other", &CloneProbe::other);
    type.Field("peer", &CloneProbe::peer);
    type.Field("peers", &CloneProbe::peers);
    type.Field("onPing", &CloneProbe::onPing);
    type.Method("Bump", &CloneProbe::Bump);
}

class ObjectClonerTest : public ::testing::Test {
  protected:
    void SetUp() override { gWakes.clear(); }
    // Must stay above `world`, whose initialiser uses it; members are destroyed in reverse order,
    // so the clock also outlives the world.
    ManualClock clock;
    World world{clock};
};

TEST_F(ObjectClonerTest, CopiesHierarchyStateAndRemapsInnerReferences) {
    GameObject& outside = world.CreateObject("Outside");
    auto& outsideProbe = outside.AddComponent<CloneProbe>();

    GameObject& car = world.CreateObject("Car");
    car.SetTag("Vehicle");
    car.SetLayer(3);
    car.transform().SetLocalPosition({1, 2, 3});
    car.transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    car.transform().SetLocalScale({2, 2, 2});
    GameObject& wheel = world.CreateObject("Wheel", &car);
    wheel.transform().SetLocalPosition({0, -1, 0});
    auto& wheelProbe = wheel.AddComponent<CloneProbe>();
    wheelProbe.SetEnabled(false);
    auto& carProbe = car.AddComponent<CloneProbe>();
    carProbe.value = 7;
    carProbe.other = &wheel;
    carProbe.peer = &wheelProbe;
    // One reference inside the tree, one outside and one null: the copy must remap the first, keep
    // the second, and hold the null in its place so that the list keeps its length and order.
    carProbe.peers = {&wheelProbe, &outsideProbe, nullptr};
    carProbe.onPing.calls = {{&wheelProbe, "Bump", Value(2)}, {&outsideProbe, "Bump", Value(5)}};
    gWakes.clear();

    GameObject& copy = world.Instantiate(car);
    EXPECT_EQ(copy.name(), "Car(Clone)");
    EXPECT_EQ(copy.tag(), "Vehicle");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy.transform().localRotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(copy.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(copy.children().size(), 1u);
    GameObject& copyWheel = *copy.children()[0];
    EXPECT_EQ(copyWheel.name(), "Wheel");
    EXPECT_EQ(copyWheel.transform().localPosition(), Vector3(0, -1, 0));
    // A new object already has a transform, so cloning the original's as one more component would
    // raise this count.
    EXPECT_EQ(copy.components().size(), car.components().size());  // one transform each

    auto* copyProbe = copy.GetComponent<CloneProbe>();
    auto* copyWheelProbe = copyWheel.GetComponent<CloneProbe>();
    ASSERT_NE(copyProbe, nullptr);
    ASSERT_NE(copyWheelProbe, nullptr);
    EXPECT_FALSE(copyWheelProbe->enabled());
    EXPECT_EQ(copyProbe->value, 7);
    EXPECT_EQ(copyProbe->other, &copyWheel);
    EXPECT_EQ(copyProbe->peer, copyWheelProbe);
    EXPECT_EQ(copyProbe->peers, (std::vector<CloneProbe*>{copyWheelProbe, &outsideProbe, nullptr}));
    // The copy's Awake already saw its wired fields.
    EXPECT_EQ(copyProbe->valueInAwake, 7);
    EXPECT_EQ(copyProbe->peerInAwake, copyWheelProbe);
    // The parent wakes before the child, and the paths already contain the new name, so renaming
    // and parenting come before Awake. The wheel's probe is disabled yet still listed: disabling a
    // component does not hold back its Awake.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"Car(Clone)", "Car(Clone)/Wheel"}));

    // The copied call list reaches the copied wheel with 2 and the shared outside probe with 5,
    // while the original wheel stays at 0.
    copyProbe->onPing.Invoke();
    EXPECT_EQ(copyWheelProbe->value, 2);
    EXPECT_EQ(wheelProbe.value, 0);
    EXPECT_EQ(outsideProbe.value, 5);
    // The original is untouched.
    EXPECT_EQ(carProbe.peer, &wheelProbe);
}

TEST_F(ObjectClonerTest, InactiveOriginalGivesInactiveCopyThatWakesWhenActivated) {
    GameObject& holder = world.CreateObject("Holder");
    GameObject& original = world.CreateObject("Dog");
    GameObject& tail = world.CreateObject("Tail", &original);
    tail.AddComponent<CloneProbe>();
    GameObject& hiddenChild = world.CreateObject("Collar", &original);
    hiddenChild.AddComponent<CloneProbe>();
    hiddenChild.SetActive(false);
    original.SetActive(false);
    gWakes.clear();

    GameObject& copy = world.Instantiate(original, &holder);
    // A whole step runs to show that the copy stays asleep over time, not just at the moment of
    // creation.
    world.Step();
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_TRUE(gWakes.empty());

    copy.SetActive(true);
    // Only the tail wakes. The collar was switched off by its own flag, which the copy keeps, so
    // activating the root does not reach it.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"Holder/Dog(Clone)/Tail"}));
    GameObject* copyCollar = copy.FindChild("Collar");
    ASSERT_NE(copyCollar, nullptr);
    EXPECT_FALSE(copyCollar->activeSelf());
    EXPECT_FALSE(original.activeSelf());
}

TEST_F(ObjectClonerTest, CopyOfATemplateIsALiveObject) {
    GameObject& prefab = world.CreateTemplate("Coin");
    GameObject& sparkle = world.CreateTemplate("Sparkle", &prefab);
    auto& probe = prefab.AddComponent<CloneProbe>();
    probe.other = &sparkle;
    probe.value = 10;
    // Adding a component to a template does not wake it, so there is no need to clear the list
    // here.
    EXPECT_TRUE(gWakes.empty());

    GameObject& coin = world.Instantiate(prefab);
    EXPECT_TRUE(coin.activeInHierarchy());
    EXPECT_EQ(world.Find("Coin(Clone)/Sparkle"), coin.FindChild("Sparkle"));
    EXPECT_EQ(coin.GetComponent<CloneProbe>()->other, coin.FindChild("Sparkle"));
    // The template holds a probe as well, but lookups by type must return only the live one.
    EXPECT_EQ(world.FindObjectOfType<CloneProbe>(), coin.GetComponent<CloneProbe>());
    EXPECT_EQ(gWakes, (std::vector<std::string>{"Coin(Clone)"}));
}

}  // namespace
