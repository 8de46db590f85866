/*
 * Polls the stored balance and copies it into the label, once in Awake and again on each Update,
 * so a change needs no notification.
 */
#include "game/gameplay/CoinBar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"

HT_REFLECT(CoinBar, engine::Component) {}

void CoinBar::Awake() {
    if (!GetComponent<engine::Text>())
        engine::Log::Warning(gameObject().Path() + ": CoinBar has no Text on its object to show " +
                             "the coin balance in");
    ShowBalance();
}

void CoinBar::Update() {
    ShowBalance();
}

void CoinBar::ShowBalance() {
    // Without a Text the call does nothing, every frame.
    if (auto* text = GetComponent<engine::Text>())
        text->text = std::to_string(PrefsManager::GetCoinsValue());
}
