/*
 * Plans walks on a grid by asking an obstacle test about one cell at a time and caching the
 * answers. FindPath turns both ends into cells, shifts a blocked end to a free cell nearby, lets
 * Search link them and hands the chain to Shorten, which uses Clear to drop points that can be
 * skipped. They share one cell cache keyed by x and z alone, so the height given when a cell is
 * first asked about settles its answer until Forget. With no test set, cells count as free.
 */
#include "game/player/DogPathfinder.h"

#include <algorithm>
#include <cmath>
#include <queue>

using engine::Vector3;

namespace {

constexpr float kDiagonalCost = 1.41421356f;
constexpr int kFreeSearchRadius = 4;  // cells looked at round a blocked goal

struct Open {
    float f = 0.0f;
    int64_t key = 0;
    // Lets std::greater turn the priority queue round, so the lowest estimated total comes out
    // first.
    bool operator>(const Open& other) const { return f > other.f; }
};

}  // namespace

DogPathfinder::DogPathfinder(float cellSize, int maxExpanded)
    : cellSize_(cellSize), maxExpanded_(maxExpanded) {}

void DogPathfinder::SetBlockedTest(BlockedTest test) {
    blocked_ = std::move(test);
    // Answers cached from the previous test say nothing about the new one.
    Forget();
}

void DogPathfinder::Forget() {
    cells_.clear();
}

DogPathfinder::Cell DogPathfinder::CellOf(Vector3 point) const {
    // Floor rather than a plain cast, which rounds towards zero: with 0.5 m cells, x = -0.3
    // belongs to cell -1, but a cast would merge it into cell 0.
    return {static_cast<int>(std::floor(point.x / cellSize_)),
            static_cast<int>(std::floor(point.z / cellSize_))};
}

Vector3 DogPathfinder::Centre(Cell cell, float y) const {
    return {(static_cast<float>(cell.x) + 0.5f) * cellSize_, y,
            (static_cast<float>(cell.z) + 0.5f) * cellSize_};
}

bool DogPathfinder::Blocked(Vector3 point) {
    return Blocked(CellOf(point), point.y);
}

bool DogPathfinder::Blocked(Cell cell, float y) {
    const int64_t key = Key(cell);
    if (auto it = cells_.find(key); it != cells_.end()) return it->second;
    const bool blocked = blocked_ && blocked_(Centre(cell, y));
    cells_.emplace(key, blocked);
    return blocked;
}

bool DogPathfinder::Clear(Vector3 from, Vector3 to) {
    const Vector3 flat{to.x - from.x, 0.0f, to.z - from.z};
    const float length = flat.magnitude();
    // Samples lie at most half a cell apart: 1.1 m over 0.5 m cells gives 5 steps. The minimum of
    // 1 avoids dividing zero by zero when both points coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (cellSize_ * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (Blocked(from + flat * t)) return false;
    }
    return true;
}

bool DogPathfinder::FindFreeNear(Cell& cell, float y) {
    if (!Blocked(cell, y)) return true;
    for (int r = 1; r <= kFreeSearchRadius; ++r)
        for (int dx = -r; dx <= r; ++dx)
            for (int dz = -r; dz <= r; ++dz) {
                // Only the rim of the square is new; its inside was tried with smaller r.
                if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
                const Cell near{cell.x + dx, cell.z + dz};
                if (!Blocked(near, y)) {
                    cell = near;
                    return true;
                }
            }
    return false;
}

std::vector<DogPathfinder::Cell> DogPathfinder::Search(Cell start, Cell goal, float y) {
    std::unordered_map<int64_t, float> cost;
    std::unordered_map<int64_t, Cell> cameFrom;
    std::unordered_map<int64_t, Cell> cellOf;
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    auto heuristic = [&](Cell c) {
        const float dx = static_cast<float>(std::abs(c.x - goal.x));
        const float dz = static_cast<float>(std::abs(c.z - goal.z));
        // Cheapest cost on an empty grid: 3 cells by 1 is one diagonal and two straight steps,
        // 3.414. It never overestimates, so the goal is reached at its lowest cost when first
        // taken out.
        return std::max(dx, dz) + (kDiagonalCost - 1.0f) * std::min(dx, dz);
    };
    cost[Key(start)] = 0.0f;
    cellOf[Key(start)] = start;
    open.push({heuristic(start), Key(start)});
    int expanded = 0;
    while (!open.empty() && expanded < maxExpanded_) {
        const Open top = open.top();
        open.pop();
        const Cell here = cellOf[top.key];
        const float hereCost = cost[top.key];
        // Queue entries can't be lowered, so a cheaper way to a cell pushes a second entry; the
        // older one shows a higher total and is dropped here. The margin absorbs float rounding.
        if (top.f > hereCost + heuristic(here) + 1e-4f) continue;  // a stale entry
        if (here.x == goal.x && here.z == goal.z) {
            std::vector<Cell> path{here};
            // The walk back ends at the start, which never gets a predecessor because no route
            // beats its cost of 0.
            for (int64_t k = top.key; cameFrom.count(k);) {
                const Cell previous = cameFrom[k];
                path.push_back(previous);
                k = Key(previous);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        ++expanded;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dz == 0) continue;
                const Cell next{here.x + dx, here.z + dz};
                if (Blocked(next, y)) continue;
                const bool diagonal = dx != 0 && dz != 0;
                // No squeezing between two blocked cells that touch at a corner.
                if (diagonal && (Blocked(Cell{here.x + dx, here.z}, y) ||
                                 Blocked(Cell{here.x, here.z + dz}, y)))
                    continue;
                const float nextCost = hereCost + (diagonal ? kDiagonalCost : 1.0f);
                const int64_t key = Key(next);
                auto known = cost.find(key);
                if (known != cost.end() && known->second <= nextCost) continue;
                cost[key] = nextCost;
                cameFrom[key] = here;
                cellOf[key] = next;
                open.push({nextCost + heuristic(next), key});
            }
    }
    return {};
}

std::vector<Vector3> DogPathfinder::Shorten(const std::vector<Cell>& cells, Vector3 from,
                                            Vector3 to) {
    std::vector<Vector3> points;
    points.reserve(cells.size());
    // The first cell is left out because the walk begins at `from`, and the last because the exact
    // end point replaces it. A single-cell path leaves just `to`.
    for (size_t i = 1; i + 1 < cells.size(); ++i) points.push_back(Centre(cells[i], from.y));
    points.push_back(to);
    std::vector<Vector3> corners;
    Vector3 at = from;
    size_t i = 0;
    while (i < points.size()) {
        // If no later point is in clear view, the next one is taken anyway, so the loop always
        // advances.
        size_t furthest = i;
        for (size_t j = points.size(); j-- > i;)
            if (Clear(at, points[j])) {
                furthest = j;
                break;
            }
        corners.push_back(points[furthest]);
        at = points[furthest];
        i = furthest + 1;
    }
    return corners;
}

std::vector<Vector3> DogPathfinder::FindPath(Vector3 from, Vector3 to) {
    Cell start = CellOf(from);
    Cell goal = CellOf(to);
    if (!FindFreeNear(start, from.y) || !FindFreeNear(goal, from.y)) return {};
    const bool goalMoved = goal.x != CellOf(to).x || goal.z != CellOf(to).z;
    const std::vector<Cell> cells = Search(start, goal, from.y);
    if (cells.empty()) return {};
    // A shifted goal ends at its cell's middle, since the point asked for is blocked.
    const Vector3 end = goalMoved ? Centre(goal, to.y) : to;
    return Shorten(cells, from, end);
}
