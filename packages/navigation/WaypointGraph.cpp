/*
 * Waypoints are joined into an undirected graph once, at construction, and then queried by index.
 * A caller can turn positions into indices with Nearest and pass them to FindRoute, which searches
 * the links and has Unwind rebuild the path. links_ runs parallel to points_, and the search keeps
 * its working state in locals, so queries leave the graph unchanged.
 */
#include "packages/navigation/WaypointGraph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

using engine::Vector3;

WaypointGraph::WaypointGraph(std::vector<Vector3> points, float linkDistance)
    : points_(std::move(points)), links_(points_.size()) {
    // Squared lengths avoid a square root per pair: a linkDistance of 10 compares with 100, and a
    // pair exactly 10 apart is linked.
    const float maxSqr = linkDistance * linkDistance;
    for (size_t a = 0; a < points_.size(); ++a)
        for (size_t b = a + 1; b < points_.size(); ++b)
            if ((points_[a] - points_[b]).sqrMagnitude() <= maxSqr) {
                links_[a].push_back(static_cast<int>(b));
                links_[b].push_back(static_cast<int>(a));
            }
}

int WaypointGraph::Nearest(Vector3 position) const {
    int best = -1;
    float bestSqr = std::numeric_limits<float>::infinity();
    for (int i = 0; i < size(); ++i) {
        const float sqr = (points_[i] - position).sqrMagnitude();
        // The strict comparison lets the lowest index win a tie.
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = i;
        }
    }
    return best;
}

std::vector<int> WaypointGraph::FindRoute(int from, int to) const {
    // This also takes Nearest's -1 for an empty graph. When from equals to, the route is that
    // single waypoint.
    if (from < 0 || to < 0 || from >= size() || to >= size()) return {};
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> cost(points_.size(), infinity);
    std::vector<int> cameFrom(points_.size(), -1);
    std::vector<bool> settled(points_.size(), false);
    using Entry = std::pair<float, int>;  // estimated total, waypoint
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[from] = 0.0f;
    open.push({Vector3::Distance(points_[from], points_[to]), from});
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (current == to) return Unwind(cameFrom, to);
        // The straight-line estimate never overshoots, so the first visit is the cheapest.
        if (settled[current]) continue;
        settled[current] = true;
        for (int next : links_[current]) {
            const float through =
                cost[current] + Vector3::Distance(points_[current], points_[next]);
            // An improved waypoint is pushed again instead of updating its old entry, so the queue
            // may hold several for one waypoint; the settled check drops the outdated ones.
            if (through >= cost[next]) continue;
            cost[next] = through;
            cameFrom[next] = current;
            open.push({through + Vector3::Distance(points_[next], points_[to]), next});
        }
    }
    return {};
}

std::vector<int> WaypointGraph::Unwind(const std::vector<int>& cameFrom, int to) const {
    std::vector<int> route;
    // The start keeps -1 in cameFrom, which ends the walk. It runs from the goal backwards, hence
    // the reverse.
    for (int at = to; at != -1; at = cameFrom[at]) route.push_back(at);
    std::reverse(route.begin(), route.end());
    return route;
}
