// The companion dog on a flat ground: its pace beside a walking and running player, settling at
// the player's side, finding its way round a wall, fetching a ball where it lies, swapping
// breeds with their look-alikes, the bored animations and the ball throw's timing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/BoredBehaviour.h"
#include "game/player/DogAnimatorController.h"
#include "game/player/DogController.h"
#include "game/player/DogId.h"
#include "game/player/Dogs.h"
#include "game/player/PlayerThrow.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonInput.h"

using namespace engine;

namespace {

constexpr int kGroundLayer = 14;
constexpr int kBuildingLayer = 9;

float FlatDistance(Vector3 a, Vector3 b) {
    return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

class CompanionDogTest : public ::testing::Test {
  protected:
    CompanionDogTest() {
        Box("Ground", {0, -0.5f, 0}, {200, 1, 200}).SetLayer(kGroundLayer);  // top at y = 0
        GameObject& walker = world_.CreateObject("Player");
        motor_ = &walker.AddComponent<CharacterMotor>();
        button_ = &world_.CreateObject("ThrowButton");

        GameObject& dog = world_.CreateObject("Dog");
        dog.SetActive(false);  // woken below, with its tables filled in, as a scene does
        tables_ = &dog.AddComponent<Dogs>();
        for (int k = 0; k < 3; ++k) {
            GameObject& model = world_.CreateObject("Breed" + std::to_string(k), &dog);
            model.AddComponent<DogId>().MyID = k;
            GameObject& mouth = world_.CreateObject("MouthBall", &model);
            mouth.SetActive(false);
            GameObject& lookAlike = world_.CreateObject("LookAlike" + std::to_string(k));
            tables_->All_Dogs.push_back(&model);
            tables_->All_Mouthpoints.push_back(&mouth);
            tables_->All_Animal_Clones.push_back(&lookAlike);
            tables_->All_FatchThings.push_back(nullptr);
        }
        tables_->All_AnimatorController = {DogAnimatorController::kMedium,
                                           DogAnimatorController::kSmall,
                                           DogAnimatorController::kLarge};
        tables_->All_DogsAwatar = {"Dog", "Dog", "Dog"};
        animator_ = &dog.AddComponent<Animator>();
        dog_ = &dog.AddComponent<DogController>();
        dog_->Main_Animator = animator_;
        dog_->AllDogs = tables_;
        dog_->DogButton = button_;
        dog_->player = &walker.transform();
        dog_->playerController = motor_;
        dog.SetActive(true);
        Seconds(0.2f);  // the player settles on the ground
    }

    GameObject& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& box = world_.CreateObject(name);
        box.transform().SetPosition(position);
        box.AddComponent<BoxCollider>().size = size;
        return box;
    }
    GameObject& Ball(Vector3 position) {
        GameObject& ball = world_.CreateObject("Ball");
        ball.transform().SetPosition(position);
        ball.AddComponent<SphereCollider>().radius = 0.11f;
        ball.AddComponent<Rigidbody>().mass = 0.2f;
        return ball;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_.Step();
        }
    }
    void Seconds(float seconds) { Frames(Mathf::RoundToInt(seconds / 0.02f)); }
    Vector3 DogAt() const { return dog_->transform().position(); }
    Transform& Walker() const { return *dog_->player; }
    GameObject& LookAlike(int k) const { return *tables_->All_Animal_Clones[k]; }
    GameObject& Model(int k) const { return *tables_->All_Dogs[k]; }

    ManualClock clock_;
    World world_{clock_};
    CharacterMotor* motor_ = nullptr;
    GameObject* button_ = nullptr;
    Dogs* tables_ = nullptr;
    Animator* animator_ = nullptr;
    DogController* dog_ = nullptr;
};

// The player walks or runs north with the dog far behind its side; the dog's pace and its
// animator's "Speed" follow the player's ground speed, whatever its vertical speed.
TEST_F(CompanionDogTest, ThePaceFollowsThePlayersGroundSpeed) {
    struct Case {
        float playerSpeed;
        bool jumping;
        float speedParameter;
        float dogSpeed;
    };
    const Case cases[] = {
        {0.0f, false, 0.0f, 3.0f},
        {0.0f, true, 0.0f, 3.0f},  // jumping on the spot
        {2.0f, false, 1.0f, 3.0f},
        {4.0f, false, 2.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player at " + std::to_string(c.playerSpeed) + " m/s" +
                     (c.jumping ? ", jumping" : ""));
        motor_->SetMoveVelocity({0, 0, c.playerSpeed});
        Seconds(0.3f);
        dog_->transform().SetPosition(Walker().position() + Vector3{1, 0, -40});
        if (c.jumping) motor_->Jump();
        Seconds(0.1f);
        const Vector3 start = DogAt();
        Seconds(0.5f);
        EXPECT_NEAR(FlatDistance(DogAt(), start) / 0.5f, c.dogSpeed, 0.05f);
        EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), c.speedParameter);
        motor_->SetMoveVelocity({0, 0, 0});
        Seconds(0.8f);  // back down
    }
}

TEST_F(CompanionDogTest, BesideAStandingPlayerTheDogSettlesOneMetreToItsRightFacingTheSameWay) {
    Walker().SetRotation(Quaternion::Euler(0, 90, 0));  // facing east: the right side is south
    dog_->transform().SetPosition(Walker().position() + Vector3{-2, 0, 2});
    Seconds(4.0f);
    const Vector3 side = Walker().position() + Vector3{0, 0, -1};
    EXPECT_LT(FlatDistance(DogAt(), side), 0.01f);
    EXPECT_NEAR(DogAt().y, 0.0f, 0.01f) << "on the ground";
    EXPECT_LT(Quaternion::Angle(dog_->transform().rotation(), Walker().rotation()), 1.0f);
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.0f);
}

// A wall between the dog and the player's side: it walks round, at its speed, never through.
TEST_F(CompanionDogTest, TheDogWalksRoundAWallToThePlayersSide) {
    Box("Wall", {1, 1, -5}, {8, 2, 0.5f}).SetLayer(kBuildingLayer);
    Seconds(0.05f);
    dog_->transform().SetPosition({1, 0, -10});
    bool detoured = false;
    Vector3 last = DogAt();
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        detoured = detoured || !dog_->detour().empty();
        const Vector3 at = DogAt();
        ASSERT_LE(FlatDistance(at, last), 3.0f * 0.02f + 1e-4f) << "no jumps, frame " << frame;
        ASSERT_FALSE(std::abs(at.x - 1) < 4.1f && std::abs(at.z + 5) < 0.35f)
            << "inside the wall at frame " << frame << ": " << at.x << ", " << at.z;
        last = at;
    }
    EXPECT_TRUE(detoured);
    EXPECT_LT(FlatDistance(DogAt(), {1, 0, 0}), 0.01f);
}

TEST_F(CompanionDogTest, AFetchRunsToTheBallWhereItLiesBringsItBackAndSits) {
    Seconds(2.0f);  // at the side
    GameObject& ball = Ball({4, 0.11f, 8});
    tables_->All_FatchThings[0] = &ball.transform();
    dog_->ThrowBall();
    EXPECT_TRUE(dog_->isFetchingBall);
    EXPECT_FALSE(button_->activeSelf()) << "no second throw while fetching";
    Frames(1);
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 2.0f);

    float nearest = 100.0f;
    bool carried = false;
    for (int frame = 0; frame < 500 && dog_->isFetchingBall; ++frame) {
        if (!ball.destroyed() && ball.activeSelf())
            nearest = std::min(nearest, Vector3::Distance(DogAt(), ball.transform().position()));
        carried = carried || tables_->All_Mouthpoints[0]->activeSelf();
        Frames(1);
    }
    EXPECT_FALSE(dog_->isFetchingBall);
    EXPECT_LE(nearest, DogController::kReachDistance + 0.1f) << "it went to the ball itself";
    EXPECT_TRUE(carried) << "the ball in its mouth on the way back";
    Frames(2);
    EXPECT_TRUE(ball.destroyed());
    EXPECT_FALSE(tables_->All_Mouthpoints[0]->activeSelf());
    EXPECT_TRUE(button_->activeSelf());
    EXPECT_LT(FlatDistance(DogAt(), dog_->RightSide()), DogController::kReachDistance + 0.01f);
    EXPECT_TRUE(animator_->GetCurrentStateInfo().IsName("Sit"));
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.0f);
}

// A ball that rolled where the dog cannot reach is given up; getting into a car (the dog
// switched off) ends a fetch at once.
TEST_F(CompanionDogTest, AFetchEndsWhenTheBallIsOutOfReachOrTheDogGoes) {
    Seconds(2.0f);
    for (Vector3 wall : {Vector3{6, 1, 8}, Vector3{10, 1, 8}})
        Box("Side", wall, {0.5f, 2, 4.5f}).SetLayer(kBuildingLayer);
    for (Vector3 wall : {Vector3{8, 1, 6}, Vector3{8, 1, 10}})
        Box("End", wall, {4.5f, 2, 0.5f}).SetLayer(kBuildingLayer);
    GameObject& penned = Ball({8, 0.11f, 8});
    tables_->All_FatchThings[0] = &penned.transform();
    dog_->ThrowBall();
    Seconds(DogController::kGiveUpSeconds + 4.0f);
    EXPECT_FALSE(dog_->isFetchingBall);
    EXPECT_TRUE(penned.destroyed());
    EXPECT_TRUE(button_->activeSelf());

    GameObject& ball = Ball({0, 0.11f, 10});
    tables_->All_FatchThings[0] = &ball.transform();
    dog_->ThrowBall();
    Seconds(0.5f);
    dog_->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(dog_->isFetchingBall);
    EXPECT_TRUE(ball.destroyed());
    EXPECT_TRUE(button_->activeSelf());
}

// The swap shows the chosen breed, hides its look-alike and puts the given-up dog's look-alike
// back; after a drive (the dog off and on again) the look-alikes stay as they are.
TEST_F(CompanionDogTest, ASwapChangesTheBreedAndTradesTheLookAlikes) {
    EXPECT_FALSE(LookAlike(0).activeSelf()) << "the following dog's look-alike is away";
    dog_->CurrentAnimal = 2;  // the player stepped into look-alike 2's zone
    dog_->ClonePlayer = &LookAlike(2);
    dog_->SetAnimal();
    Seconds(1.2f);
    EXPECT_TRUE(Model(2).activeSelf());
    EXPECT_FALSE(Model(0).activeSelf());
    EXPECT_EQ(dog_->CuurentAnimal, &Model(2));
    EXPECT_EQ(animator_->runtimeAnimatorController()->name(), DogAnimatorController::kLarge);
    EXPECT_TRUE(LookAlike(0).activeSelf());
    EXPECT_FALSE(LookAlike(2).activeSelf());
    EXPECT_EQ(dog_->PrevousPlayer, &LookAlike(2));

    dog_->gameObject().SetActive(false);
    Frames(1);
    dog_->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(LookAlike(0).activeSelf()) << "the given-up dog's look-alike stays in town";
    EXPECT_FALSE(LookAlike(2).activeSelf());
    EXPECT_TRUE(LookAlike(1).activeSelf());
    EXPECT_TRUE(Model(2).activeSelf());
}

// Standing still: a bored animation starts at the first idle loop start after the idle time
// (here 8 s on a 3 s loop: at 9 s) and ends at the end of its loop; the blend value passes
// through the odd value meanwhile and comes back to the even one below it.
TEST_F(CompanionDogTest, BoredAnimationsStartAtALoopStartAfterTheIdleTimeAndEndAtALoopEnd) {
    auto controller = std::make_shared<AnimatorController>("Idling");
    controller->AddFloat(BoredBehaviour::kParameter);
    controller->AddState("Idle", 3.0f);
    controller->AddBehaviourFactory("Idle",
                                    [] { return std::make_unique<BoredBehaviour>(8.0f, 2); });
    auto& idler = world_.CreateObject("Idler").AddComponent<Animator>();
    idler.SetController(controller);
    Frames(1);
    auto* bored = idler.GetBehaviour<BoredBehaviour>();
    ASSERT_NE(bored, nullptr);
    Seconds(8.5f);
    EXPECT_FALSE(bored->_isBored) << "the idle time is up, but a loop is under way";
    EXPECT_FLOAT_EQ(idler.GetFloat(BoredBehaviour::kParameter), 0.0f);
    Seconds(0.6f);
    ASSERT_TRUE(bored->_isBored);
    const int odd = bored->_boredAnimation;
    EXPECT_TRUE(odd == 1 || odd == 3) << odd;
    Seconds(1.5f);
    EXPECT_NEAR(idler.GetFloat(BoredBehaviour::kParameter), static_cast<float>(odd), 0.05f);
    Seconds(1.5f);  // past the loop's end at 12 s
    EXPECT_FALSE(bored->_isBored);
    EXPECT_EQ(bored->_boredAnimation, odd - 1);
    EXPECT_LT(bored->_idleTime, 1.0f) << "counting again";
}

// The throw: the ball leaves the hand throwDelay seconds after the throw, forward at
// throwForce, and the dog starts one second later.
TEST_F(CompanionDogTest, AThrowReleasesTheBallAfterTwoSecondsAndSendsTheDogASecondLater) {
    Seconds(2.0f);
    GameObject& ballTemplate = world_.CreateTemplate("DogBall");
    ballTemplate.AddComponent<SphereCollider>().radius = 0.11f;
    ballTemplate.AddComponent<Rigidbody>().mass = 0.2f;
    GameObject& hand = world_.CreateObject("Hand", &Walker().gameObject());
    hand.transform().SetLocalPosition({0.3f, 1.5f, 0.5f});
    auto& input = Walker().gameObject().AddComponent<ThirdPersonInput>();
    auto& thrower = Walker().gameObject().AddComponent<PlayerThrow>();
    thrower.ballTemplates = {&ballTemplate, &ballTemplate, &ballTemplate};
    thrower.throwPoint = &hand.transform();
    thrower.DogController = dog_;
    Frames(1);

    input.throwBall = true;
    Frames(1);
    EXPECT_FALSE(input.throwBall) << "the flag is taken";
    Seconds(1.9f);
    EXPECT_EQ(thrower.lastBall(), nullptr);
    Seconds(0.2f);
    ASSERT_NE(thrower.lastBall(), nullptr);
    EXPECT_EQ(tables_->All_FatchThings[0], &thrower.lastBall()->transform());
    const Vector3 velocity = thrower.lastBall()->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.z, 15.0f, 0.5f);
    EXPECT_FALSE(dog_->isFetchingBall);
    Seconds(1.0f);
    EXPECT_TRUE(dog_->isFetchingBall);
}

}  // namespace
