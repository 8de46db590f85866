#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layers 0..31 (GameObject::layer) and bit masks over them. Layers 0, 1, 2, 4 and 5 have fixed
// names; 8..31 can be named by the game. The name table is process-wide.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = ~0;

    int value = kEverything;

    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a user layer (8..31); false for a fixed or out-of-range layer.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
