/*
 * Each late update picks a target point ahead of the walking character, has the road network
 * collect lane points in a distance band round the character, and moves this object to the one
 * nearest that target. Without roads, game or player, or in another status than third person, the
 * object stays where it was.
 */
#include "game/vehicles/RoadsideOfferSpot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/PlayerStatus.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficLane.h"

using engine::Vector3;

HT_REFLECT(RoadsideOfferSpot, engine::Component) {
    using M = RoadsideOfferSpot;
    type.Field("roads", &M::roads);
    type.Field("aheadDistance", &M::aheadDistance);
    type.Field("minDistance", &M::minDistance);
    type.Field("searchRadius", &M::searchRadius);
    type.Field("heightAboveRoad", &M::heightAboveRoad);
}

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

void RoadsideOfferSpot::LateUpdate() {
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (!roads || !game || !game->TPSPlayer || game->TpsStatus != PlayerStatus::ThirdPerson) return;
    const engine::Transform& character = game->TPSPlayer->transform();
    Vector3 forward = character.forward();
    // Flattened before normalizing, so a tilted view still reaches the full aheadDistance along
    // the ground.
    forward.y = 0.0f;
    const Vector3 target = character.position() + forward.normalized() * aheadDistance;
    const LanePoint point = ChoosePoint(character.position(), target);
    if (!point.valid()) return;
    const Vector3 at = point.lane->PointPosition(point.index);
    const int next = point.lane->NextIndex(point.index);
    // A negative next index means the lane ends here, so the direction comes from the previous
    // point instead; both ways it follows the lane's order of points.
    Vector3 along = next >= 0
                        ? point.lane->PointPosition(next) - at
                        : at - point.lane->PointPosition(point.lane->PreviousIndex(point.index));
    along.y = 0.0f;
    transform().SetPosition(at + Vector3(0.0f, heightAboveRoad, 0.0f));
    // Two points straight above each other leave no flat direction; the old rotation is kept then.
    if (along.sqrMagnitude() > 0.0f)
        transform().SetRotation(engine::Quaternion::LookRotation(along.normalized()));
}

LanePoint RoadsideOfferSpot::ChoosePoint(Vector3 character, Vector3 target) {
    roads->CollectPointsBetween(character, minDistance, searchRadius, candidates_);
    LanePoint best;
    float bestDistance = 0.0f;
    for (const LanePoint& candidate : candidates_) {
        const float d = FlatDistance(candidate.lane->PointPosition(candidate.index), target);
        // The first candidate is taken whatever its distance, since bestDistance starts at 0 and
        // nothing could be below it.
        if (!best.valid() || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    // Far from every road the nearest road point to where the player looks will do.
    return best.valid() ? best : roads->NearestPoint(target);
}
