/*
 * Picks the look of one level tile whenever the tile is enabled. The unlock counter belonging to
 * the stored level mode is read first, then compared with the tile's ID to choose one of three
 * looks and whether the button can be pressed. A counter that changes while the tile stays enabled
 * has no effect until the next enable.
 */
#include "game/frontend/ZVK_LvlLocking.h"

#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsManager.h"

HT_REFLECT(ZVK_LvlLocking, engine::Component) {
    type.Field("ID", &ZVK_LvlLocking::ID);
    type.Field("LockingValue", &ZVK_LvlLocking::LockingValue);
}

namespace {

constexpr int kPlayedLook = 0;
constexpr int kCurrentLook = 1;
constexpr int kLockOverlay = 3;

// Tiles with fewer children simply lack that look.
void ShowChild(const engine::GameObject& tile, int index, bool shown) {
    const auto& children = tile.children();
    if (index < static_cast<int>(children.size())) children[index]->SetActive(shown);
}

}  // namespace

void ZVK_LvlLocking::OnEnable() {
    ReadCounter();
    ShowLook();
}

void ZVK_LvlLocking::ReadCounter() {
    switch (PrefsManager::GetLevelMode()) {
        case 0:
            LockingValue = PrefsManager::GetLevelLocking();
            break;
        case 1:
            LockingValue = PrefsManager::GetSnowLevelLocking();
            break;
        case 2:
            LockingValue = PrefsManager::GetDesertLevelLocking();
            break;
        default:
            break;  // an unknown mode keeps the last counter
    }
}

void ZVK_LvlLocking::ShowLook() {
    // Exactly one of the three holds: with a counter of 4, tiles 1 to 3 are played, tile 4 is
    // current and tile 5 is locked.
    const bool played = LockingValue > ID;
    const bool current = LockingValue == ID;
    const bool locked = LockingValue < ID;
    ShowChild(gameObject(), kPlayedLook, played);
    ShowChild(gameObject(), kCurrentLook, current);
    ShowChild(gameObject(), kLockOverlay, locked);
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    if (locked) {
        button->SetEnabled(false);
    } else {
        button->interactable = true;
        button->SetEnabled(true);
    }
}
