// The open world's town fragment: it loads, its marker groups are there for the gameplay code,
// its surfaces sit on the documented layers, roads are clear and the traffic loops drive on the
// right of real road. Also checks the checked-in file is what the generator makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelGroundProbe.h"
#include "engine/scene/SceneLoader.h"
#include "support/ProcessRunner.h"

// The POSIX list of "NAME=value" strings, ended by a null pointer. Programs have to declare it
// themselves; the generator test copies it for its child process.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// Layer plan of content/scenes/gameplay/README.md.
constexpr int kWaterLayer = 4;
// The boundary walls share this layer with the buildings, so WallsKeepEverythingIn tells them
// apart by their parent's name.
constexpr int kBuildingLayer = 9;
// Covers the stunt lot as well as the streets.
constexpr int kRoadLayer = 13;
// Covers sidewalks, grass, the park lawn and its paths.
constexpr int kGroundLayer = 14;
constexpr int kRampLayer = 15;

// Grid: road centrelines every 72 m from -180 to 180 on both axes, 12 m wide.
constexpr float kRoadPitch = 72.0f;
constexpr float kFirstRoad = -180.0f;
// Roads on each axis: the last centreline is -180 + 5 * 72 = 180.
constexpr int kRoadCount = 6;
// Outer edge of the outermost road: 180 m plus half of its 12 m width.
constexpr float kTownHalf = 186.0f;

const fs::path kFragment = fs::path(HT_CONTENT_DIR) / "scenes/gameplay/town.json";
// The tools folder is a sibling of the content folder. HT_CONTENT_DIR must not end in a slash,
// since parent_path would then strip just the slash and stay inside the content folder.
const fs::path kGenerator = fs::path(HT_CONTENT_DIR).parent_path() / "tools/towngen/towngen.py";

// Opened in binary so that the comparison with the generator's output is byte for byte. A file
// that can't be opened reads as empty.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rounds to the nearest multiple of the pitch, counted from the first road. For -109.75 the index
// is 70.25 / 72, which rounds to 1 and gives -108. The index isn't limited to the six roads: 250
// gives 252, where there is none.
float NearestRoadCentre(float coordinate) {
    float index = std::round((coordinate - kFirstRoad) / kRoadPitch);
    return kFirstRoad + index * kRoadPitch;
}

// The town is loaded once and shared by all tests of this fixture, so a test must read it and not
// change it.
class TownContentTest : public ::testing::Test {
  protected:
    // The clock is created first because the world keeps running on it. Load errors are stored as
    // text here and reported by SetUp, which turns a failed load into a failure of each test.
    static void SetUpTestSuite() {
        clock_ = std::make_unique<engine::ManualClock>();
        world_ = std::make_unique<engine::World>(*clock_);
        std::vector<std::string> errors;
        loaded_ = engine::SceneLoader::LoadFile(*world_, kFragment, errors);
        for (const std::string& e : errors) loadErrors_ += e + "\n";
    }
    static void TearDownTestSuite() {
        // The world goes before the clock it was built on.
        world_.reset();
        clock_.reset();
    }
    void SetUp() override { ASSERT_TRUE(loaded_) << loadErrors_; }

    // Throws when the path is missing, because gtest's ASSERT macros can't be used in a function
    // that returns a value. The test then fails with the path in its message. Paths are relative
    // to "Town/".
    static GameObject& Object(const std::string& path) {
        GameObject* object = world_->Find("Town/" + path);
        if (!object) throw std::runtime_error("no object Town/" + path);
        return *object;
    }
    static Vector3 At(const std::string& path) { return Object(path).transform().position(); }

    // The solid surface straight below `point`, triggers ignored; null collider when none.
    static RaycastHit SurfaceBelow(Vector3 point) {
        RaycastHit hit;
        // Starts 2 m above the point and runs 4 m down, so it finds surfaces up to 2 m below it as
        // well. The mask ~0 takes in all layers. The return value isn't needed, since a miss
        // leaves the collider null.
        Physics::Raycast(point + Vector3{0, 2, 0}, Vector3::Down(), hit, 4.0f, ~0,
                         QueryTriggerInteraction::Ignore);
        return hit;
    }
    // Gives -1 when nothing is below, which equals none of the layer constants, so a hole fails
    // the comparison.
    static int LayerBelow(Vector3 point) {
        RaycastHit hit = SurfaceBelow(point);
        return hit.collider ? hit.collider->gameObject().layer() : -1;
    }

    static std::unique_ptr<engine::ManualClock> clock_;
    static std::unique_ptr<engine::World> world_;
    static bool loaded_;
    static std::string loadErrors_;
};

std::unique_ptr<engine::ManualClock> TownContentTest::clock_;
std::unique_ptr<engine::World> TownContentTest::world_;
bool TownContentTest::loaded_ = false;
std::string TownContentTest::loadErrors_;

TEST_F(TownContentTest, MarkerGroupsHoldNumberedChildrenInOrder) {
    struct Group {
        const char* path;
        const char* prefix;
        size_t count;
    };
    // Child i must be named with its group's prefix and i, so position in the list and number in
    // the name agree: the third car spawn is "Car2".
    const Group groups[] = {
        {"SpawnPoints/Cars", "Car", 5}, {"ParkedCars", "Spot", 8},   {"CoinSpots", "Coin", 30},
        {"CarHandleZones", "Zone", 5},  {"Roads/Lanes", "Lane", 12}, {"Sidewalks", "Walk", 14},
    };
    for (const Group& g : groups) {
        const std::vector<GameObject*>& children = Object(g.path).children();
        // ASSERT rather than EXPECT, because comparing names makes no sense once the count is
        // wrong.
        ASSERT_EQ(children.size(), g.count) << g.path;
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->name(), g.prefix + std::to_string(i)) << g.path;
    }
    for (const char* single : {"SpawnPoints/Player", "SpawnPoints/Dog", "LookAlikes/Character0",
                               "LookAlikes/Character4", "LookAlikes/Dog0", "LookAlikes/Dog2"})
        EXPECT_NE(world_->Find(std::string("Town/") + single), nullptr) << single;
    // Five characters, 0 to 4, and three dogs, 0 to 2.
    EXPECT_EQ(Object("LookAlikes").children().size(), 8u);
}

TEST_F(TownContentTest, MarkersStandOnTheirDocumentedSurfaces) {
    struct Spot {
        std::string path;
        int layer;
    };
    std::vector<Spot> spots = {
        {"SpawnPoints/Player", kGroundLayer},    {"SpawnPoints/Dog", kGroundLayer},
        {"LookAlikes/Character0", kGroundLayer}, {"LookAlikes/Character3", kGroundLayer},
        {"LookAlikes/Character4", kGroundLayer}, {"LookAlikes/Dog1", kGroundLayer}};
    // The counts here and in the next loop match the group sizes checked above. An extra marker
    // has to be added in both places.
    for (int i = 0; i < 5; ++i)
        spots.push_back({"SpawnPoints/Cars/Car" + std::to_string(i), kRoadLayer});
    for (int i = 0; i < 8; ++i)
        spots.push_back({"ParkedCars/Spot" + std::to_string(i), kRoadLayer});
    for (const Spot& s : spots) {
        RaycastHit hit = SurfaceBelow(At(s.path));
        // Must stop here on a miss, because the next line follows the collider pointer.
        ASSERT_NE(hit.collider, nullptr) << s.path;
        EXPECT_EQ(hit.collider->gameObject().layer(), s.layer) << s.path;
        EXPECT_NEAR(hit.point.y, At(s.path).y, 0.01f) << s.path << " stands on the surface";
    }
}

TEST_F(TownContentTest, CarSpawnsFaceAlongTheirRoadWithTheKerbOnTheRight) {
    for (GameObject* car : Object("SpawnPoints/Cars").children()) {
        Vector3 forward = car->transform().forward();
        Vector3 right = car->transform().right();
        Vector3 position = car->transform().position();
        // Forward is +x or -x for each car, so these spawns lie on east-west roads and the
        // distance from the centreline is measured along z.
        EXPECT_NEAR(std::abs(forward.x), 1.0f, 1e-4f) << car->name() << " runs along its road";
        // Multiplying by right.z makes the sign follow the car's direction. A car facing +x has
        // right.z = -1 and must sit at offset -4.75, and one facing -x at +4.75; both give 4.75.
        float offset = position.z - NearestRoadCentre(position.z);
        EXPECT_NEAR(offset * right.z, 4.75f, 0.01f) << car->name() << " is in the right strip";
    }
}

TEST_F(TownContentTest, SurfacesAreOnTheirLayers) {
    struct Probe {
        const char* what;
        Vector3 point;
        int layer;
    };
    // Points are worked out from the grid. 36 is -180 + 3 * 72, so (36, 36) is a crossing. Blocks
    // are 60 m wide between roads, so 28.5 m from the block centre at -72 is 1.5 m inside its
    // edge. 200 lies beyond the town's edge at 186.
    const Probe probes[] = {
        {"crossing", {36, 0, 36}, kRoadLayer},
        {"mid-block road", {0, 0, -108}, kRoadLayer},
        {"north-south road", {-108, 0, 72}, kRoadLayer},
        {"sidewalk", {-72, 0, -72 + 28.5f}, kGroundLayer},
        {"grass margin", {0, 0, 200}, kGroundLayer},
        {"park lawn", {-18, 0, -8}, kGroundLayer},
        {"park path", {0, 0, -20}, kGroundLayer},
        {"stunt lot", {144, 0, 144}, kRoadLayer},
    };
    for (const Probe& p : probes) EXPECT_EQ(LayerBelow(p.point), p.layer) << p.what;

    // The road centred on 36 ends at 42, and 8 m further in gives 50 on both axes.
    RaycastHit roof;
    // 8 m in from a block's corner is always inside its first building.
    ASSERT_TRUE(Physics::Raycast({50, 100, 50}, Vector3::Down(), roof));
    EXPECT_EQ(roof.collider->gameObject().layer(), kBuildingLayer) << "a building fills a block";
    // The height rules out a low object on the building layer.
    EXPECT_GT(roof.point.y, 6.0f);
}

TEST_F(TownContentTest, RoadsAreClearEndToEnd) {
    // Rays start 0.1 m inside one end and stop 0.1 m before the other, so 372 - 0.2 = 371.8 m.
    const float length = 2.0f * kTownHalf - 0.2f;
    for (int i = 0; i < kRoadCount; ++i) {
        float centre = kFirstRoad + i * kRoadPitch;
        // The centreline, both driving lanes at 1.75 m and both parking strips at 4.75 m.
        for (float lane : {0.0f, -1.75f, 1.75f, -4.75f, 4.75f}) {
            // The low ray finds things standing on the road, the high one things reaching over it.
            for (float height : {0.5f, 3.0f}) {
                RaycastHit hit;
                // The message below follows hit.collider, which is fine because gtest evaluates it
                // just on failure, when the ray has hit something.
                EXPECT_FALSE(Physics::Raycast({-kTownHalf + 0.1f, height, centre + lane},
                                              Vector3::Right(), hit, length, ~0,
                                              QueryTriggerInteraction::Ignore))
                    << "east-west road " << i << " blocked at x " << hit.point.x << " by "
                    << hit.collider->gameObject().Path();
                // The same ray with x and z swapped, for the roads that run the other way.
                EXPECT_FALSE(Physics::Raycast({centre + lane, height, -kTownHalf + 0.1f},
                                              Vector3::Forward(), hit, length, ~0,
                                              QueryTriggerInteraction::Ignore))
                    << "north-south road " << i << " blocked at z " << hit.point.z << " by "
                    << hit.collider->gameObject().Path();
            }
        }
    }
}

TEST_F(TownContentTest, WallsKeepEverythingIn) {
    for (Vector3 direction :
         {Vector3::Right(), Vector3::Left(), Vector3::Forward(), Vector3::Back()}) {
        // From outside, looking back at the middle of town.
        Vector3 far = Vector3{0, 2, 0} + direction * 400.0f;
        RaycastHit hit;
        // The ray is 400 m long and ends at the middle of town. Its mask leaves the building layer
        // alone, so the first hit is either a wall or, where a wall is missing, a building.
        ASSERT_TRUE(Physics::Raycast(far, -direction, hit, 400.0f, 1 << kBuildingLayer));
        EXPECT_EQ(hit.collider->gameObject().parent()->name(), "Walls");
        // The dot product is the hit's distance from the centre along this direction. At 210 m the
        // walls stand at least 24 m outside the road grid.
        EXPECT_GE(std::abs(Vector3::Dot(hit.point, direction)), 210.0f);
    }
}

TEST_F(TownContentTest, ZonesAreTriggersAndSolidsAreStatic) {
    struct Tagged {
        const char* tag;
        size_t count;
        bool trigger;
        int layer;
    };
    // The counts are exact, so a new ramp or water zone in the town needs a change here.
    const Tagged tagged[] = {
        {"Water", 1, true, kWaterLayer},
        {"Ramp", 6, false, kRampLayer},
    };
    for (const Tagged& t : tagged) {
        std::vector<GameObject*> objects = world_->FindGameObjectsWithTag(t.tag);
        ASSERT_EQ(objects.size(), t.count) << t.tag;
        for (GameObject* o : objects) {
            auto* box = o->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << o->Path();
            EXPECT_EQ(box->isTrigger, t.trigger) << o->Path();
            EXPECT_EQ(o->layer(), t.layer) << o->Path();
        }
    }
    // Without a Rigidbody none of the town's colliders can be moved by the physics.
    EXPECT_TRUE(world_->FindObjectsOfType<engine::Rigidbody>(true).empty());

    RaycastHit water;
    // The other rays skip triggers, but water is one, so this query asks for them. The mask admits
    // the water layer alone, which keeps solid ground from being hit first.
    ASSERT_TRUE(Physics::Raycast({13, 5, 13}, Vector3::Down(), water, 10.0f, 1 << kWaterLayer,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(water.collider->gameObject().name(), "WaterZone");
}

TEST_F(TownContentTest, RampsRiseFromTheGroundIntoJumps) {
    for (GameObject* ramp : Object("Ramps").children()) {
        Vector3 up = ramp->transform().rotation() * Vector3::Up();
        // up.y is the cosine of the tilt: above 0.9 means less than about 26 degrees, and below
        // 0.99 means more than about 8.
        EXPECT_GT(up.y, 0.9f) << ramp->name();
        EXPECT_LT(up.y, 0.99f) << ramp->name() << " is tilted";
        // Half-way up the slope the ramp is the surface a car drives on.
        Vector3 middle = ramp->transform().position();
        RaycastHit hit;
        // Cast from 20 m above with no layer mask, so anything built over the ramp would be hit
        // first and fail the layer check.
        ASSERT_TRUE(Physics::Raycast(middle + Vector3{0, 20, 0}, Vector3::Down(), hit, 30.0f));
        EXPECT_EQ(hit.collider->gameObject().layer(), kRampLayer) << ramp->name();
        EXPECT_GT(hit.point.y, 1.0f) << ramp->name();
    }
}

// Consecutive points of a loop, the last joined back to the first.
template <class Fn>
void ForEachLeg(const GameObject& loop, Fn&& fn) {
    const std::vector<GameObject*>& points = loop.children();
    // The modulo closes the loop: with 8 points, k = 7 pairs the last point with point 0. An empty
    // loop makes no calls.
    for (size_t k = 0; k < points.size(); ++k) fn(*points[k], *points[(k + 1) % points.size()]);
}

TEST_F(TownContentTest, TrafficLanesLoopOnRoadAndDriveOnTheRight) {
    for (GameObject* lane : Object("Roads/Lanes").children()) {
        ASSERT_GE(lane->children().size(), 8u) << lane->name();
        // The order of the children is the driving order, so the numbers in their names must agree
        // with it.
        for (size_t k = 0; k < lane->children().size(); ++k)
            ASSERT_EQ(lane->children()[k]->name(), "P" + std::to_string(k)) << lane->name();
        ForEachLeg(*lane, [&](const GameObject& from, const GameObject& to) {
            Vector3 a = from.transform().position();
            Vector3 b = to.transform().position();
            // Testing the start alone is enough, since each point is the start of one leg.
            EXPECT_EQ(LayerBelow(a), kRoadLayer) << from.Path();
            float length = Vector3::Distance(a, b);
            // Points may be neither bunched together nor so far apart that a leg would cut across
            // a corner.
            EXPECT_GE(length, 3.0f) << from.Path();
            EXPECT_LE(length, 15.0f) << from.Path();
            // On straight legs the lane lies right of its road's centreline.
            Vector3 heading = (b - a).normalized();
            // The heading turned a quarter to the right, seen from above: +x gives (0, 0, -1) and
            // +z gives (1, 0, 0).
            Vector3 right{heading.z, 0, -heading.x};
            Vector3 middle = (a + b) * 0.5f;
            // 0.999 admits legs within about 2.5 degrees of an axis. Legs that turn a corner match
            // neither branch, because they have no single centreline to measure from.
            if (std::abs(heading.x) > 0.999f) {
                // On the road at -108, a +x lane runs at z = -109.75. The offset -1.75 times
                // right.z = -1 gives 1.75; a lane on the left would give -1.75.
                EXPECT_NEAR((middle.z - NearestRoadCentre(middle.z)) * right.z, 1.75f, 0.01f)
                    << from.Path();
            } else if (std::abs(heading.z) > 0.999f) {
                EXPECT_NEAR((middle.x - NearestRoadCentre(middle.x)) * right.x, 1.75f, 0.01f)
                    << from.Path();
            }
        });
    }
}

TEST_F(TownContentTest, SidewalkLoopsStayOnFootSurfaces) {
    for (GameObject* walk : Object("Sidewalks").children()) {
        ASSERT_GE(walk->children().size(), 8u) << walk->name();
        ForEachLeg(*walk, [&](const GameObject& from, const GameObject& to) {
            Vector3 a = from.transform().position();
            // Roads have a layer of their own, so a point that strays onto one fails here.
            EXPECT_EQ(LayerBelow(a), kGroundLayer) << from.Path();
            EXPECT_GE(Vector3::Distance(a, to.transform().position()), 2.0f) << from.Path();
            // Nothing solid stands on the way to the next point.
            Vector3 chest = a + Vector3{0, 1, 0};
            Vector3 leg = to.transform().position() - a;
            // The ray runs 1 m above the walk and is as long as the leg, so things beyond the next
            // point don't count.
            EXPECT_FALSE(
                Physics::Raycast(chest, leg, leg.magnitude(), ~0, QueryTriggerInteraction::Ignore))
                << from.Path() << " is blocked";
        });
    }
}

// Searches the PATH folders in order and returns the first match that may be executed. The result
// is empty when PATH is unset or nothing matches, and the caller then skips its test.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // POSIX reads an empty entry as the current folder; here it is passed over.
        if (dir.empty()) continue;
        fs::path candidate = fs::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

TEST(TownGeneratorTest, CheckedInFragmentIsTheGeneratorsOutput) {
    const std::string python = FindOnPath("python3");
    // A machine without Python reports the test as skipped, not failed.
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    // The process id keeps test runs at the same time from sharing a folder.
    const fs::path scratch =
        fs::temp_directory_path() / ("towngen-test-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path output = scratch / "town.json";
    // The child gets a full copy of this process's environment.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);

    auto result = testing_support::ProcessRunner::Run(
        python, {kGenerator.string(), "--output", output.string()}, environment, scratch);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Compared before the scratch folder is removed, and kept in a variable so that the check can
    // come after the clean-up.
    const bool same = ReadFile(output) == ReadFile(kFragment);
    std::error_code ignored;
    // The overload with an error code doesn't throw, so trouble in cleaning up can't fail the
    // test.
    fs::remove_all(scratch, ignored);
    EXPECT_TRUE(same) << kFragment << " is stale: run python3 tools/towngen/towngen.py";
}

// Wheel rays (as a car's suspension casts them: from half a metre above the road to past its
// underside) down the middle, both lanes and both parking strips of every road, every 25 cm.
// Bullet's own ray test, kept for comparison, is only reported.
TEST_F(TownContentTest, WheelRaysMeetTheRoadSurfaceWithinACentimetreAlongEveryRoad) {
    using engine::WheelGroundProbe;
    // Height of the road surface that contacts are measured against. Rays run from 0.55, half a
    // metre above it, to -0.1.
    constexpr float kRoadTop = 0.05f;
    const float across[] = {-4.75f, -1.75f, 0.0f, 1.75f, 4.75f};
    float worstExact = 0.0f;
    float worstBullet = 0.0f;
    int bulletMisses = 0;
    int rays = 0;
    for (int road = 0; road < kRoadCount; ++road) {
        const float centre = kFirstRoad + road * kRoadPitch;
        for (int axis = 0; axis < 2; ++axis) {
            for (float side : across) {
                // From -185 to 185 in steps of 0.25 gives 1481 rays a line, and 88,860 over five
                // lines, two axes and six roads. 0.25 is exact in binary, so the running sum
                // doesn't drift.
                for (float along = -kTownHalf + 1.0f; along <= kTownHalf - 1.0f; along += 0.25f) {
                    // Axis 0 follows a road along x and axis 1 a road along z; `side` is then the
                    // offset across it.
                    const float x = axis == 0 ? along : centre + side;
                    const float z = axis == 0 ? centre + side : along;
                    const Vector3 from{x, 0.55f, z};
                    const Vector3 to{x, -0.1f, z};
                    WheelGroundProbe::Contact contact;
                    ++rays;
                    // The exact method must hit each time, and the first gap ends the test with
                    // its position.
                    ASSERT_TRUE(WheelGroundProbe::Cast(*world_, from, to,
                                                       WheelGroundProbe::Method::Exact, contact))
                        << "no road under " << x << ", " << z;
                    worstExact = std::max(worstExact, std::fabs(contact.point.y - kRoadTop));
                    // A miss by this method is counted and doesn't fail the test.
                    if (WheelGroundProbe::Cast(*world_, from, to,
                                               WheelGroundProbe::Method::BulletRay, contact))
                        worstBullet = std::max(worstBullet, std::fabs(contact.point.y - kRoadTop));
                    else
                        ++bulletMisses;
                }
            }
        }
    }
    // The one limit on accuracy; the figures below go into the test report, with metres turned
    // into millimetres.
    EXPECT_LT(worstExact, 0.01f);
    RecordProperty("rays", rays);
    RecordProperty("exact_worst_error_mm", std::to_string(worstExact * 1000.0f));
    RecordProperty("bullet_ray_worst_error_mm", std::to_string(worstBullet * 1000.0f));
    RecordProperty("bullet_ray_misses", bulletMisses);
}

}  // namespace
