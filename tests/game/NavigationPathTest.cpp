// The map route: along the road waypoints from origin to target, repathing as the ends move,
// a straight line without roads, and nothing without a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/LineRenderer.h"
#include "packages/navigation/MapPathDrawer.h"
#include "packages/navigation/WaypointGraph.h"

using namespace engine;

namespace {

// A 3x3 grid of road waypoints 10 apart, named by cell ("W0".."W8", row-major, row = z),
// linked to their side neighbours only. The centre and the top middle are missing, so the
// only road from W0 to W2 goes round by W3, W6, W7, W8, W5.
class NavigationPathTest : public ::testing::Test {
  protected:
    NavigationPathTest() {
        for (int cell : {0, 2, 3, 5, 6, 7, 8}) {
            GameObject& w = world_.CreateObject("W" + std::to_string(cell));
            w.transform().SetPosition({(cell % 3) * 10.0f, 0.0f, (cell / 3) * 10.0f});
            roads_.push_back(&w.transform());
        }
        target_ = &world_.CreateObject("Checkpoint").transform();
        GameObject& drawer = world_.CreateObject("DefultMapath");
        drawer_ = &drawer.AddComponent<MapPathDrawer>();
        drawer_->roadNetwork = roads_;
        drawer_->linkDistance = 10.5f;
        drawer_->repathDistance = 5.0f;
        line_ = drawer.GetComponent<LineRenderer>();
    }

    void Frame() {
        clock_.AdvanceMicros(20000);
        world_.Step();
    }
    void MoveOrigin(Vector3 p) { drawer_->transform().SetPosition(p); }
    std::vector<std::string> Route() const {
        std::vector<std::string> names;
        for (int index : drawer_->routeWaypoints()) names.push_back(roads_[index]->name());
        return names;
    }

    ManualClock clock_;
    World world_{clock_};
    std::vector<Transform*> roads_;
    Transform* target_ = nullptr;
    MapPathDrawer* drawer_ = nullptr;
    LineRenderer* line_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(NavigationPathTest, FollowsTheRoadsFromOriginToTargetAndDrawsThemLifted) {
    MoveOrigin({-2, 0, -2});
    target_->SetPosition({22, 0, -2});
    drawer_->SetTarget(target_);
    Frame();
    EXPECT_EQ(Route(), (Names{"W0", "W3", "W6", "W7", "W8", "W5", "W2"}));
    ASSERT_NE(line_, nullptr);
    ASSERT_EQ(line_->positionCount(), 9);
    const Vector3 lift{0, drawer_->lineHeight, 0};
    EXPECT_EQ(line_->GetPosition(0), Vector3(-2, 0, -2) + lift);
    EXPECT_EQ(line_->GetPosition(4), Vector3(10, 0, 20) + lift);  // W7
    EXPECT_EQ(line_->GetPosition(8), Vector3(22, 0, -2) + lift);
}

TEST_F(NavigationPathTest, RepathsOnlyWhenAnEndMovesFarEnoughOrTheTargetChanges) {
    MoveOrigin({-2, 0, -2});
    target_->SetPosition({22, 0, -2});
    drawer_->SetTarget(target_);
    Frame();

    MoveOrigin({-2, 0, 1});  // 3 units: the route stays, its first point follows
    Frame();
    EXPECT_EQ(Route().front(), "W0");
    EXPECT_EQ(line_->GetPosition(0), Vector3(-2, drawer_->lineHeight, 1));

    MoveOrigin({-1, 0, 19});  // now nearest W6
    Frame();
    EXPECT_EQ(Route(), (Names{"W6", "W7", "W8", "W5", "W2"}));
    EXPECT_EQ(line_->positionCount(), 7);

    Transform& other = world_.CreateObject("Other").transform();
    other.SetPosition({21, 0, 21});
    drawer_->SetTarget(&other);
    Frame();
    EXPECT_EQ(Route(), (Names{"W6", "W7", "W8"}));

    drawer_->SetTarget(nullptr);
    Frame();
    EXPECT_FALSE(drawer_->hasPath());
    EXPECT_EQ(line_->positionCount(), 0);
}

TEST_F(NavigationPathTest, IsAStraightLineWithoutRoadsOrWhenNoRoadJoinsTheEnds) {
    target_->SetPosition({40, 0, 40});
    drawer_->SetTarget(target_);
    drawer_->linkDistance = 5.0f;  // nothing links: every waypoint is an island
    Frame();
    EXPECT_TRUE(drawer_->routeWaypoints().empty());
    EXPECT_EQ(line_->positionCount(), 2);

    drawer_->roadNetwork.clear();
    drawer_->Repath();
    EXPECT_EQ(drawer_->path(), (std::vector<Vector3>{{0, 0, 0}, {40, 0, 40}}));
}

TEST(NavigationWaypointGraphTest, TakesTheShorterOfTwoRoads) {
    // 0 -> 1 -> 3 is 2 x 10; 0 -> 2 -> 3 detours 12 out to the side.
    WaypointGraph graph({{0, 0, 0}, {0, 0, 10}, {12, 0, 10}, {0, 0, 20}}, 16.0f);
    EXPECT_EQ(graph.FindRoute(0, 3), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(graph.FindRoute(2, 2), (std::vector<int>{2}));
    EXPECT_TRUE(graph.FindRoute(0, 7).empty());
    EXPECT_EQ(graph.Nearest({11, 0, 9}), 2);
}

}  // namespace
