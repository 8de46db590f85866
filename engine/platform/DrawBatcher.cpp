/*
 * Sorts the caller's draw items in place and returns batches as index ranges into that sorted
 * list. The ranges hold only until the items are reordered or removed. ByMaterial and ByMesh sort
 * equal items together and let Runs cut the list; FarToNear gives each item a batch of its own.
 */
#include "engine/platform/DrawBatcher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>

namespace engine {

namespace {

// Distance comes last, so it orders items only within a group; placed earlier, it would split the
// groups.
auto MaterialKey(const DrawItem& item) {
    return std::make_tuple(reinterpret_cast<uintptr_t>(item.mesh), item.texture, item.unlit,
                           item.mirrored, item.distance);
}

template <typename Same>
std::vector<DrawBatch> Runs(const std::vector<DrawItem>& items, Same same) {
    std::vector<DrawBatch> batches;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!batches.empty() && same(items[batches.back().first], items[i]))
            ++batches.back().count;
        else
            batches.push_back({i, 1});
    }
    return batches;
}

}  // namespace

std::vector<DrawBatch> DrawBatcher::ByMaterial(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return MaterialKey(a) < MaterialKey(b);
    });
    std::vector<DrawBatch> batches = Runs(items, [](const DrawItem& a, const DrawItem& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit &&
               a.mirrored == b.mirrored;
    });
    // Each batch's first item is its nearest after the sort above. Only the batches move here, so
    // their indices stay valid.
    std::stable_sort(batches.begin(), batches.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        return items[a.first].distance < items[b.first].distance;
    });
    return batches;
}

std::vector<DrawBatch> DrawBatcher::ByMesh(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // std::less orders unrelated pointers consistently, which a plain < does not promise.
        if (a.mesh != b.mesh) return std::less<const GlMesh*>{}(a.mesh, b.mesh);
        return a.mirrored < b.mirrored;
    });
    return Runs(items, [](const DrawItem& a, const DrawItem& b) {
        return a.mesh == b.mesh && a.mirrored == b.mirrored;
    });
}

std::vector<DrawBatch> DrawBatcher::FarToNear(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    std::vector<DrawBatch> batches;
    for (size_t i = 0; i < items.size(); ++i) batches.push_back({i, 1});
    return batches;
}

}  // namespace engine
