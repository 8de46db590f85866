/*
 * Translates between layer numbers and names through one shared table, which SetLayerName edits
 * and the lookups read on every call, so a new name counts at once.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
constexpr int kFirstUserLayer = 8;

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // "Water" and "UI", layers 4 and 5, give 16 | 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    // Layers 3, 6 and 7 are refused too, although they start unnamed.
    if (layer < kFirstUserLayer || layer >= kLayerCount) return false;
    Names()[layer] = std::move(name);
    return true;
}

}  // namespace engine
