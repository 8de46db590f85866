// The walking character's trigger zones (HUD buttons, current car, mission offer), the run-over
// pedestrian's ragdoll, and the IK pins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/RagDollInstialte.h"
#include "game/player/SetIK.h"
#include "game/player/TpsTriger.h"
#include "game/player/ZVK_GameControl.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "packages/character/CharacterMotor.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/vehicle/CarController.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The managers with the three HUD buttons and the mission offer (all hidden), a walking
// character on the ground, and a car whose handle zone is a child of it.
class OnFootTriggers : public ::testing::Test {
  protected:
    // Builds the scene the tests share and runs one frame at the end, so every object has been
    // through an update before a test body starts. The pointers set here stay valid until a test
    // destroys their objects.
    OnFootTriggers() {
        GameObject& ground = world().CreateObject("Ground");
        // A box 1 unit high centred at y -0.5 has its top face at y 0, so the ground surface is at
        // height zero and zone heights can be read as heights above it.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};

        GameObject& managers = world().CreateObject("Managers");
        control = &managers.AddComponent<ZVK_GameControl>();
        // Each button starts hidden, so a test that later finds it active knows the trigger code
        // showed it.
        control->getInVehicle = &Hidden("GetIn");
        control->ManChange = &Hidden("ManChange");
        control->AnimalChange = &Hidden("AnimalChange");
        ui = &managers.AddComponent<ZVK_UiManager>();
        ui->MissIonPanel = &Hidden("MissionOffer");
        game = &managers.AddComponent<ZVK_GameManager>();
        // Only the identity of this transform matters: the car handle test checks that the very
        // same pointer ends up in the car's shadow component.
        game->defultShadow = &world().CreateObject("PlayerShadow").transform();

        hero = &world().CreateObject("Hero");
        hero->SetTag("Player");
        motor = &hero->AddComponent<CharacterMotor>();
        triger = &hero->AddComponent<TpsTriger>();

        // The car stays inactive: its zone is only handed to the trigger by hand.
        car = &world().CreateObject("Car");
        car->SetActive(false);
        car->AddComponent<CarController>();
        carShadow = &car->AddComponent<ZVK_CarShadow>();
        // The handle is a child of the car, so the trigger is given the collider of the child and
        // has to find its way up to the car object. The tests compare CurrentCar with the car, not
        // with the handle.
        GameObject& handle = world().CreateObject("Handle", car);
        handle.SetTag("Carhandle");
        handleZone = &handle.AddComponent<engine::BoxCollider>();
        handleZone->isTrigger = true;
        session.RunFrames(1);
    }

    engine::World& world() { return session.world(); }
    // Names matter here: the walking test looks these objects up by name, so a name changed here
    // must change in its table too.
    GameObject& Hidden(const char* name) {
        GameObject& object = world().CreateObject(name);
        object.SetActive(false);
        return object;
    }
    // Makes a 2-unit cube that lets the character pass through. Centred at y 1 it reaches from the
    // ground to y 2, and it extends 1 unit to each side of the given x.
    engine::BoxCollider& Zone(const char* tag, Vector3 at) {
        GameObject& zone = world().CreateObject(std::string("Zone") + tag);
        zone.SetTag(tag);
        zone.transform().SetPosition(at);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return box;
    }
    // Steers along x only, picking the direction afresh each frame, and stops within 0.1 of the
    // goal. The limit of 600 frames ends the loop if the character is held up; arrival itself is
    // not asserted, so the caller's checks have to reveal it.
    void WalkTo(float x) {
        for (int frame = 0; frame < 600; ++frame) {
            const float dx = x - hero->transform().position().x;
            if (std::abs(dx) < 0.1f) break;
            motor->SetMoveVelocity({dx > 0 ? 3.0f : -3.0f, 0, 0});
            session.RunFrames(1);
        }
        // The velocity stays as last set, so it must be zeroed or the character would walk on. The
        // two extra frames let it settle and let pending zone events arrive before the caller
        // checks anything.
        motor->SetMoveVelocity({0, 0, 0});
        session.RunFrames(2);
    }

    // Owns the world; the raw pointers below refer to objects living in it and own nothing.
    app::HeadlessSession session;
    ZVK_GameControl* control = nullptr;
    ZVK_UiManager* ui = nullptr;
    ZVK_GameManager* game = nullptr;
    GameObject* hero = nullptr;
    CharacterMotor* motor = nullptr;
    TpsTriger* triger = nullptr;
    GameObject* car = nullptr;
    ZVK_CarShadow* carShadow = nullptr;
    engine::BoxCollider* handleZone = nullptr;
};

// Uses real movement and overlap instead of calling the handlers, so it also covers the collider
// set-up of zone and character. All three tags follow one pattern: shown on entering, hidden on
// leaving.
TEST_F(OnFootTriggers, WalkingThroughALookAlikeZoneShowsThenHidesItsButton) {
    struct Case {
        const char* tag;
        const char* shown;
    };
    const Case cases[] = {
        {"PlayerChange", "ManChange"},
        {"AnimalChange", "AnimalChange"},
        {"Checkpoint", "MissionOffer"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Zones stand at x 8, 16 and 24. Each spans 1 unit either way, and the walk out ends 4
        // past the centre. For the first, that is x 12: beyond its far face at 9 and short of the
        // next zone's near face at 15, so zones never overlap in effect.
        x += 8.0f;
        Zone(c.tag, {x, 1, 0});
        WalkTo(x);
        EXPECT_TRUE(session.FindObject(c.shown)->activeSelf());
        WalkTo(x + 4.0f);  // out again without answering
        // The lookup has to find inactive objects as well, because its result is dereferenced here
        // when the button is expected to be hidden.
        EXPECT_FALSE(session.FindObject(c.shown)->activeSelf());
    }
}

TEST_F(OnFootTriggers, CarHandleShowsGetInAndKeepsTheCarCurrentAfterLeaving) {
    // Cleared first so that the match below can only come from the trigger.
    game->CurrentCar = nullptr;
    triger->OnTriggerEnter(*handleZone);
    EXPECT_TRUE(control->getInVehicle->activeSelf());
    EXPECT_EQ(game->CurrentCar, car);
    // Entering also hands the manager's default shadow to the car, not just the car to the
    // manager.
    EXPECT_EQ(carShadow->ombrePlane, game->defultShadow);

    // Leaving undoes only the button. The car stays current, so code that reads CurrentCar later
    // still finds it.
    triger->OnTriggerExit(*handleZone);
    EXPECT_FALSE(control->getInVehicle->activeSelf());
    EXPECT_EQ(game->CurrentCar, car);
    EXPECT_TRUE(session.log().Contains("Car Handle"));
}

// The zone has the handle tag but no car above it. CurrentCar is filled beforehand to prove that a
// failed search neither clears nor replaces it, while the button is shown all the same.
TEST_F(OnFootTriggers, HandleZoneWithoutACarShowsTheButtonAndLeavesTheCurrentCar) {
    game->CurrentCar = car;
    engine::BoxCollider& stray = Zone("Carhandle", {50, 1, 50});
    triger->OnTriggerEnter(stray);
    EXPECT_TRUE(control->getInVehicle->activeSelf());
    EXPECT_EQ(game->CurrentCar, car);
}

TEST_F(OnFootTriggers, UntaggedZonesAndMissingManagersChangeNothing) {
    engine::BoxCollider& plain = Zone("Untagged", {50, 1, 50});
    triger->OnTriggerEnter(plain);
    EXPECT_FALSE(control->ManChange->activeSelf());
    EXPECT_FALSE(control->getInVehicle->activeSelf());

    // The frame after these calls lets the removal take effect. From here on the fixture's control
    // and ui pointers must not be used, and the test passes simply by getting through both
    // handlers.
    world().Destroy(*control);
    world().Destroy(*ui);
    session.RunFrames(1);
    engine::BoxCollider& offer = Zone("Checkpoint", {60, 1, 60});
    triger->OnTriggerEnter(offer);  // no HUD hub or UI manager left: skipped
    triger->OnTriggerExit(offer);
}

// A walking pedestrian carrying the ragdoll swap, and the ragdoll template with its sound.
class RunOverPedestrian : public OnFootTriggers {
  protected:
    // Runs after the base constructor, so the managers already exist. The template has to be made
    // before the walker, because Walker() copies the ragdoll pointer into the component it adds.
    RunOverPedestrian() {
        GameObject& ragdollTemplate = world().CreateTemplate("RagDoll");
        // With playOnAwake off, a playing source on the ragdoll can only mean that the swap
        // started the sound.
        ragdollTemplate.AddComponent<engine::AudioSource>().playOnAwake = false;
        ragdoll = &ragdollTemplate;
        walker = &Walker("Walker", true);
        // An off-centre position and a 45 degree turn, so a ragdoll left at the default pose
        // cannot pass for one that took over the walker's.
        walker->transform().SetPositionAndRotation({20, 1, 5}, Quaternion::Euler(0, 45, 0));
        swap = walker->GetComponentInChildren<RagDollInstialte>();
        session.RunFrames(1);
    }
    // The hit component sits on the child body while the tests look at the root's active flag, so
    // a hit has to switch off the whole pedestrian and not just the body.
    GameObject& Walker(const std::string& name, bool humanAi) {
        GameObject& root = world().CreateObject(name);
        root.AddComponent<Pedestrian>();
        GameObject& body = world().CreateObject("Body", &root);
        auto& hit = body.AddComponent<RagDollInstialte>();
        hit.RagDoll = ragdoll;
        hit.HumanAi = humanAi;
        hit.clip =
            engine::AudioClip::Synthesize("hit", engine::AudioClip::Wave::Click, 0.3f, 440.0f);
        return root;
    }
    // Sends the enter and the first stay of one contact back to back. Both reach the same
    // component, so it must not answer each with its own ragdoll: the tests expect one per hit.
    // Taking the target as an argument lets the table test hit its own walkers.
    static void HitBy(engine::World& world, RagDollInstialte& target, const char* tag) {
        GameObject& other = world.CreateObject(std::string("Hitter") + tag);
        other.SetTag(tag);
        engine::Collision contact;
        contact.gameObject = &other;
        target.OnCollisionEnter(contact);
        target.OnCollisionStay(contact);
    }
    void HitBy(const char* tag) { HitBy(world(), *swap, tag); }
    // Counts instances by the name a clone of the template gets; the template itself is called
    // just "RagDoll" and is not counted. Only root objects are searched, so a ragdoll created
    // under a parent would be missed.
    int RagDolls() {
        int count = 0;
        for (const GameObject* root : world().roots())
            if (root->name() == "RagDoll(Clone)") ++count;
        return count;
    }

    GameObject* ragdoll = nullptr;
    GameObject* walker = nullptr;
    RagDollInstialte* swap = nullptr;
};

// Three conditions must hold together: a tag of Player or TrafficCar, the CarDriving status, and
// HumanAi on. Each row that expects no ragdoll breaks exactly one of them.
TEST_F(RunOverPedestrian, OnlyACarHitWhileThePlayerDrivesACarLeavesARagdoll) {
    struct Case {
        const char* tag;
        PlayerStatus status;
        bool humanAi;
        bool ragdoll;
    };
    const Case cases[] = {
        {"Player", PlayerStatus::CarDriving, true, true},
        {"TrafficCar", PlayerStatus::CarDriving, true, true},
        {"Player", PlayerStatus::ThirdPerson, true, false},
        {"Player", PlayerStatus::BikeDriving, true, false},
        {"TrafficCar", PlayerStatus::ThirdPerson, true, false},
        {"AiCar", PlayerStatus::CarDriving, true, false},
        {"Player", PlayerStatus::CarDriving, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " status " + std::to_string(int(c.status)));
        // A fresh walker per row, since a successful hit leaves its walker inactive.
        GameObject& target = Walker("Case" + std::to_string(n++), c.humanAi);
        game->TpsStatus = c.status;
        // Ragdolls from earlier rows stay in the world, so the difference is checked: at the third
        // row the count is already 2 and must remain 2.
        const int before = RagDolls();
        HitBy(world(), *target.GetComponentInChildren<RagDollInstialte>(), c.tag);
        EXPECT_EQ(RagDolls() - before, c.ragdoll ? 1 : 0);
        EXPECT_EQ(target.activeSelf(), !c.ragdoll);
    }
}

TEST_F(RunOverPedestrian, RagdollFallsWherePedestrianStoodWithTheHitSoundOnce) {
    game->TpsStatus = PlayerStatus::CarDriving;
    HitBy("Player");
    ASSERT_EQ(RagDolls(), 1);
    // This local hides the fixture member of the same name, which points to the template and not
    // to the instance.
    GameObject* ragdoll = world().Find("RagDoll(Clone)");
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_LT(Vector3::Distance(ragdoll->transform().position(), Vector3(20, 1, 5)), 1e-4f);
    EXPECT_NEAR(ragdoll->transform().eulerAngles().y, 45.0f, 1e-2f);
    EXPECT_TRUE(ragdoll->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(walker->activeSelf());

    HitBy("TrafficCar");  // still touching: contacts keep coming, no second ragdoll
    EXPECT_EQ(RagDolls(), 1);

    walker->SetActive(true);  // the traffic pool sends the walker out again as a new pedestrian
    // No frame runs after the walker is switched on again, so being reactivated must be enough for
    // the next hit to count.
    HitBy("TrafficCar");
    EXPECT_EQ(RagDolls(), 2);
}

TEST_F(RunOverPedestrian, AnimationHandlersSetTheirBools) {
    GameObject& animated = world().CreateObject("Animated");
    auto controller = std::make_shared<engine::AnimatorController>("OnFootPedestrian");
    // The two bool names must match the strings the handlers use, as the controller knows only the
    // parameters added here.
    controller->AddState("Walk");
    controller->AddBool("ShootHit");
    controller->AddBool("Firsthit");
    auto& animator = animated.AddComponent<engine::Animator>();
    animator.SetController(controller);
    swap->PAnimator = &animator;
    swap->HitAnimation();
    swap->RunAnimation();
    EXPECT_TRUE(animator.GetBool("ShootHit"));
    EXPECT_TRUE(animator.GetBool("Firsthit"));
}

TEST(OnFootIK, PinsRightHandAndFeetToTargetsWithFullWeightOnEveryLimb) {
    app::HeadlessSession session;
    engine::World& world = session.world();
    GameObject& body = world.CreateObject("IKBody");
    auto controller = std::make_shared<engine::AnimatorController>("OnFootIK");
    controller->AddState("Idle");
    auto& animator = body.AddComponent<engine::Animator>();
    animator.SetController(controller);
    auto& pins = body.AddComponent<SetIK>();
    // Every target gets its own position and yaw, so pins swapped between limbs would fail the
    // comparison.
    auto target = [&](const char* name, Vector3 at, float yaw) {
        GameObject& object = world.CreateObject(name);
        object.transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        return &object.transform();
    };
    pins.rightHand = target("Hand", {0.4f, 1.2f, 0.3f}, 10);
    pins.rightFoot = target("RightFoot", {0.15f, 0.05f, 0.1f}, 20);
    pins.leftFoot = target("LeftFoot", {-0.15f, 0.1f, -0.1f}, 30);
    session.RunFrames(2);

    // The test never assigns this field; the component has to find the Animator on its own object.
    EXPECT_EQ(pins.animator, &animator);
    using engine::AvatarIKGoal;
    const struct {
        AvatarIKGoal goal;
        engine::Transform* target;
    } pinned[] = {{AvatarIKGoal::RightHand, pins.rightHand},
                  {AvatarIKGoal::RightFoot, pins.rightFoot},
                  {AvatarIKGoal::LeftFoot, pins.leftFoot}};
    for (const auto& p : pinned) {
        SCOPED_TRACE(int(p.goal));
        EXPECT_LT(Vector3::Distance(animator.GetIKPosition(p.goal), p.target->position()), 1e-5f);
        EXPECT_NEAR(Quaternion::Angle(animator.GetIKRotation(p.goal), p.target->rotation()), 0.0f,
                    1e-2f);
    }
    // Goes over every goal and not just the three pinned above, so a limb without a target is
    // expected to have full weight as well.
    for (int goal = 0; goal < engine::kAvatarIKGoalCount; ++goal) {
        EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal(goal)), 1.0f);
        EXPECT_EQ(animator.GetIKRotationWeight(AvatarIKGoal(goal)), 1.0f);
    }
}

}  // namespace
