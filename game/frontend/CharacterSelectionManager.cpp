/*
 * Drives the character shop from one shared index, selectedCharacterIndex, which picks both the
 * card and the model at the same place in their lists. Ownership, coins and the chosen id are kept
 * in the preferences, and the screen is redrawn from them after a change. A purchase with coins
 * and one earned with adverts end in the same buying method. The advert breaks, the congratulation
 * panel and leaving the shop run as routines, so their callers return before the waiting is over.
 */
#include "game/frontend/CharacterSelectionManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/CharacterCard.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_Admob.h"
#include "game/services/ZVK_AdsCall.h"
#include "packages/sceneloader/AsyncSceneLoader.h"

using engine::Prefs;
using ZVK_Mediation::ZVK_AdsCall;

HT_REFLECT(CharacterSelectionManager, engine::Component) {
    using M = CharacterSelectionManager;
    type.Field("characterCards", &M::characterCards);
    type.Field("characterModels", &M::characterModels);
    type.Field("freeTryButton", &M::freeTryButton);
    type.Field("buyButton", &M::buyButton);
    type.Field("selectButton", &M::selectButton);
    type.Field("buyButtonText", &M::buyButtonText);
    type.Field("coinText", &M::coinText);
    type.Field("displayText", &M::displayText);
    type.Field("Spesificationhud", &M::Spesificationhud);
    type.Field("unloakeffect", &M::unloakeffect);
    type.Field("LOADING", &M::LOADING);
    type.Field("CongratesPanel", &M::CongratesPanel);
    type.Field("NoCaash", &M::NoCaash);
    type.Field("selectedCharacterIndex", &M::selectedCharacterIndex);
    type.Field("Firstpos", &M::Firstpos);
    type.Field("All_Chracter_Parent", &M::All_Chracter_Parent);
    type.Field("AdBrakepanel", &M::AdBrakepanel);
    // Invoke finds "SetFales" and "showInterAd" by string further down, so renaming either method
    // means changing that string as well.
    type.Method("SelectCharacter", &M::SelectCharacter);
    type.Method("BuyCharacter", &M::BuyCharacter);
    type.Method("buyWithAd", &M::buyWithAd);
    type.Method("BackToMenu", &M::BackToMenu);
    type.Method("GotoMode", &M::GotoMode);
    type.Method("showInterAd", &M::showInterAd);
    type.Method("SetFales", &M::SetFales);
    type.Method("Off", &M::Off);
    type.Method("OffNoCash", &M::OffNoCash);
    type.Method("UpdateCharacterModel", &M::UpdateCharacterModel);
    type.Method("UpdateUI", &M::UpdateUI);
    type.Method("UpdateCardSelectionVisuals", &M::UpdateCardSelectionVisuals);
    type.Method("LoadCharacterStates", &M::LoadCharacterStates);
}

namespace {

// Scene references may be left unset; a null one is skipped, so callers need no check of their
// own.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Takes buttons and texts, and switches the whole object they sit on. The pointer converts to
// Component only where the full class is known, so the Button and Text headers must stay included.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

std::string AdProgress(const CharacterCard& card) {
    return std::to_string(card.currentAd) + "/" + std::to_string(card.TargetAd);
}

}  // namespace

// --- shop start ---

void CharacterSelectionManager::Start() {
    StartAdverts();
    // The balance shows with or without an ads component.
    RefreshCoins();
    // The index has to be found before the three Update calls below, as they all read it.
    FindStoredSelection();
    // Must come before UpdateUI: it writes the first character as owned, and UpdateUI reads
    // ownership back to choose between the buying buttons and the select button.
    LoadCharacterStates();
    UpdateCharacterModel();
    UpdateUI();
    UpdateCardSelectionVisuals();
}

void CharacterSelectionManager::StartAdverts() {
    AdvertConventions::ShowScreenBanners();
    // Without an ads instance only this setting is skipped; the banner call above is made either
    // way.
    if (ZVK_Mediation::ZVK_Admob::Inctance)
        ZVK_Mediation::ZVK_Admob::Inctance->SetGamePlayFrequency();
}

// Turns the saved id into a place in the list: with ids 4, 7 and 9 and a stored 7, the index
// becomes 1. If two cards share an id, the first wins. If no card has it, the index stays -1 and
// no model is shown.
void CharacterSelectionManager::FindStoredSelection() {
    selectedCharacterIndex = -1;
    const int storedID = PrefsManager::GetSelectedCharacter();
    for (size_t i = 0; i < characterCards.size(); ++i) {
        if (characterCards[i] && characterCards[i]->characterID == storedID) {
            selectedCharacterIndex = static_cast<int>(i);
            return;
        }
    }
}

void CharacterSelectionManager::LoadCharacterStates() {
    for (size_t i = 0; i < characterCards.size(); ++i) {
        CharacterCard* card = characterCards[i];
        if (!card) continue;
        // Being free belongs to the first place in the list, whatever id its card carries. If that
        // slot is empty, no character is given away.
        if (i == 0) {
            // The first character is free: written as owned on every visit.
            PrefsManager::SetCharacter(card->characterID, 1);
            Prefs::Save();
            card->SetLocked(false);
        } else {
            // Only a stored value of exactly 1 counts as owned, here and in UpdateUI.
            card->SetLocked(PrefsManager::GetCharacter(card->characterID) != 1);
        }
    }
}

// --- showing ---

CharacterCard* CharacterSelectionManager::SelectedCard() const {
    // Covers -1 for no selection as well as an index past the end. The result can still be null
    // for an empty slot, so callers check it.
    if (selectedCharacterIndex < 0 ||
        selectedCharacterIndex >= static_cast<int>(characterCards.size()))
        return nullptr;
    return characterCards[selectedCharacterIndex];
}

engine::GameObject* CharacterSelectionManager::SelectedModel() const {
    // Checked against the models' own size, because that list may be shorter than the list of
    // cards.
    if (selectedCharacterIndex < 0 ||
        selectedCharacterIndex >= static_cast<int>(characterModels.size()))
        return nullptr;
    return characterModels[selectedCharacterIndex];
}

void CharacterSelectionManager::SelectCharacter(int index) {
    // Pressing the card already shown does nothing: no click sound, no save and no redraw.
    if (index == selectedCharacterIndex) return;
    if (index < 0 || index >= static_cast<int>(characterCards.size()) || !characterCards[index]) {
        engine::Log::Warning("CharacterSelectionManager on " + gameObject().Path() +
                             ": SelectCharacter(" + std::to_string(index) + ") names no card of " +
                             std::to_string(characterCards.size()));
        return;
    }
    // Set only after the checks, so a bad index leaves the old selection in place, and before the
    // three Update calls, which read it.
    selectedCharacterIndex = index;
    ZVK_SoundManager::Click();
    const int id = characterCards[index]->characterID;
    // The id is saved rather than the index, so reordering the cards keeps the player's choice.
    PrefsManager::SetSelectedCharacter(id);
    Prefs::Save();
    engine::Log::Info("Character Selected: " + std::to_string(id));
    UpdateCharacterModel();
    UpdateUI();
    UpdateCardSelectionVisuals();
}

void CharacterSelectionManager::UpdateCharacterModel() {
    // All models go off before one goes on, so the old one is hidden without having to remember
    // which it was.
    for (engine::GameObject* model : characterModels) SetShown(model, false);
    SetShown(Spesificationhud, false);
    SetShown(SelectedModel(), true);
    SetShown(Spesificationhud, true);
}

void CharacterSelectionManager::UpdateUI() {
    CharacterCard* card = SelectedCard();
    if (!card) return;
    // Read from the preferences on each call, so a purchase must be written there before UpdateUI
    // runs.
    const bool owned = PrefsManager::GetCharacter(card->characterID) == 1;
    SetShown(freeTryButton, !owned);
    SetShown(buyButton, !owned);
    SetShown(selectButton, owned);
    card->SetLocked(!owned);
    // The price and the advert count are rewritten only for a character still for sale; the
    // buttons for getting one are hidden otherwise.
    if (!owned) {
        if (buyButtonText) buyButtonText->text = "BUY: " + std::to_string(card->price);
        if (displayText) displayText->text = AdProgress(*card);
    }
    RefreshCoins();
}

void CharacterSelectionManager::UpdateCardSelectionVisuals() {
    // Clearing every card first leaves at most one highlighted, even when no card is selected.
    for (CharacterCard* card : characterCards)
        if (card) card->SetSelected(false);
    CharacterCard* card = SelectedCard();
    if (!card) return;
    card->SetSelected(true);
    // Puts the models' parent back to the starting position and rotation on each selection; both
    // transforms must be set for this.
    if (All_Chracter_Parent && Firstpos)
        All_Chracter_Parent->SetPositionAndRotation(Firstpos->position(), Firstpos->rotation());
}

// Shows the stored balance, so call it after SetCoinsValue, not before.
void CharacterSelectionManager::RefreshCoins() {
    if (coinText) coinText->text = std::to_string(PrefsManager::GetCoinsValue());
}

// --- buying ---

void CharacterSelectionManager::BuyCharacter() {
    CharacterCard* card = SelectedCard();
    if (!card) return;
    ZVK_SoundManager::Click();
    const int balance = PrefsManager::GetCoinsValue();
    // A balance equal to the price is enough: 300 coins buy a character for 300 and leave 0. On a
    // refusal nothing is written; only the notice appears.
    if (balance < card->price) {
        engine::Log::Info("Not enough currency!");
        SetShown(NoCaash, true);
        RefreshCoins();
        return;
    }
    // Ownership and the new balance are both written before the one Save, and before UpdateUI
    // reads them to swap the buttons.
    PrefsManager::SetCharacter(card->characterID, 1);
    PrefsManager::SetCoinsValue(balance - card->price);
    Prefs::Save();
    UpdateUI();
    // A missing model or one without an Animator only skips the animation; the purchase already
    // stands.
    if (engine::GameObject* model = SelectedModel())
        if (auto* animator = model->GetComponent<engine::Animator>())
            animator->SetTrigger("Unlock");
    RefreshCoins();
    Invoke("SetFales", 2.0f);
}

void CharacterSelectionManager::OffNoCash() {
    SetShown(NoCaash, false);
}

void CharacterSelectionManager::buyWithAd() {
    RunAsync(BuyWithAdRoutine());
}

engine::Routine CharacterSelectionManager::BuyWithAdRoutine() {
    AdvertConventions::ReloadInterstitial();
    co_await engine::Delay{10};
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    // Each press counts, whether or not an advert was actually shown.
    if (CharacterCard* card = SelectedCard()) {
        ++card->currentAd;
        if (displayText) displayText->text = AdProgress(*card);
        // With a TargetAd of 2, the first press shows "1/2" and the second reaches 2 and unlocks.
        // Going through BuyCharacter gives the same save, animation and panel as a coin purchase.
        // For a price of 300 and a balance of 50, the balance goes to 350 and back to 50.
        if (card->currentAd >= card->TargetAd) {
            // BuyCharacter takes the price back: the balance ends as it was.
            PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + card->price);
            BuyCharacter();
            card->currentAd = 0;
        }
    }
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}

void CharacterSelectionManager::SetFales() {
    RunAsync(SetFalesRoutine());
}

// Shows the panel and the effect first and hides both after the pause, so one call covers the
// whole celebration.
engine::Routine CharacterSelectionManager::SetFalesRoutine() {
    SetShown(CongratesPanel, true);
    SetShown(unloakeffect, true);
    co_await engine::Delay{3000};
    SetShown(CongratesPanel, false);
    SetShown(unloakeffect, false);
}

// --- leaving ---

void CharacterSelectionManager::BackToMenu() {
    // The value tells the main menu where to open: 1 for the vehicle selection, 2 for the level
    // selection.
    RunAsync(LeaveRoutine(1.0f));
}

void CharacterSelectionManager::GotoMode() {
    RunAsync(LeaveRoutine(2.0f));
}

engine::Routine CharacterSelectionManager::LeaveRoutine(float entryValue) {
    // Written before the load starts, so the value is already there when the menu scene reads it.
    PrefsManager::SetMoveFromChracterSlection(entryValue);
    SetShown(LOADING, true);
    // LOADING may be unset or hold no loader; both cases end in the warning below.
    if (auto* loader = LOADING ? LOADING->GetComponentInChildren<AsyncSceneLoader>(true) : nullptr)
        loader->LoadScene("ZVK_MainMenu");
    else
        engine::Log::Warning("CharacterSelectionManager on " + gameObject().Path() +
                             ": no scene loader under LOADING; staying in the shop");
    ZVK_SoundManager::Click();
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", 3.0f);
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}

void CharacterSelectionManager::showInterAd() {
    RunAsync(ShowInterAdRoutine());
}

// Runs the break to its end, then pauses before asking for the next interstitial.
engine::Routine CharacterSelectionManager::ShowInterAdRoutine() {
    co_await AdvertConventions::AdvertBreak(AdBrakepanel);
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}
