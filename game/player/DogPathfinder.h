#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

// Finds the dog a way round obstacles on a square grid laid over the ground plane (x, z).
// Whether a cell is blocked is asked once per cell through the blocked test and remembered:
// the town's obstacles never move. Paths are A* over the eight neighbours (no corner cutting),
// shortened to the corners that cannot see each other.
class DogPathfinder {
  public:
    // Is the ground at this point (a cell's middle, at the height asked) taken by an obstacle?
    using BlockedTest = std::function<bool(engine::Vector3 point)>;

    static constexpr float kDefaultCellSize = 0.5f;
    static constexpr int kDefaultMaxExpanded = 3000;  // about a 27 m square searched

    explicit DogPathfinder(float cellSize = kDefaultCellSize,
                           int maxExpanded = kDefaultMaxExpanded);

    void SetBlockedTest(BlockedTest test);
    // Forgets what the cells held (a new scene).
    void Forget();

    bool Blocked(engine::Vector3 point);
    // Whether the straight walk from one point to the other crosses no blocked cell.
    bool Clear(engine::Vector3 from, engine::Vector3 to);
    // Corners to walk through, ending at `to` or, when `to` is blocked, at the nearest free
    // point beside it. Empty when no way was found within the search budget.
    std::vector<engine::Vector3> FindPath(engine::Vector3 from, engine::Vector3 to);

    size_t knownCells() const { return cells_.size(); }
    float cellSize() const { return cellSize_; }

  private:
    struct Cell {
        int x = 0;
        int z = 0;
    };

    Cell CellOf(engine::Vector3 point) const;
    engine::Vector3 Centre(Cell cell, float y) const;
    bool Blocked(Cell cell, float y);
    bool FindFreeNear(Cell& cell, float y);
    std::vector<Cell> Search(Cell start, Cell goal, float y);
    std::vector<engine::Vector3> Shorten(const std::vector<Cell>& cells, engine::Vector3 from,
                                         engine::Vector3 to);

    static int64_t Key(Cell cell) {
        return (static_cast<int64_t>(cell.x) << 32) ^ static_cast<uint32_t>(cell.z);
    }

    float cellSize_;
    int maxExpanded_;
    BlockedTest blocked_;
    std::unordered_map<int64_t, bool> cells_;
};
