/*
 * Writes the scorer's numbers into texts, a fill image, animators and sounds, and moves the shown
 * coin total towards the stored one. The scorer pushes meter, points and multiplier in, while the
 * per-frame Update looks after the coins alone. COINS is the balance to show and is static, so it
 * is shared between panels. StepDrawCoins decides who writes the total each frame:
 * FollowStoredCoins at 0, CountUpCoins otherwise. Panel parts are checked for null before use, so
 * unset ones are skipped.
 */
#include "game/vehicles/DriftCanvasManager.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/core/Utils.h"

HT_REFLECT(DriftCanvasManager, engine::Component) {
    using M = DriftCanvasManager;
    type.Field("canvasWheelAll", &M::canvasWheelAll);
    type.Field("imgWheel", &M::imgWheel);
    type.Field("textFactor", &M::textFactor);
    type.Field("textPoint", &M::textPoint);
    type.Field("TextPointEndText", &M::TextPointEndText);
    type.Field("totalCoins", &M::totalCoins);
    type.Field("Driftext", &M::Driftext);
    type.Field("audioCoin", &M::audioCoin);
    type.Field("audio4x", &M::audio4x);
    type.Field("FreeFlight", &M::FreeFlight);
    type.Field("animPointEnd", &M::animPointEnd);
    type.Field("StepDrawCoins", &M::StepDrawCoins);
    type.Field("lastCoins", &M::lastCoins);
    type.Field("lastCoinsCount", &M::lastCoinsCount);
    type.Method("StopRace", &M::StopRace);
    type.Method("UpdateCoinsTotal", &M::UpdateCoinsTotal);
}

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

bool Usable(const engine::AudioSource* source) {
    return source && source->isActiveAndEnabled();
}

void Restart(engine::Text* text, const char* state) {
    if (!text) return;
    if (auto* animator = text->gameObject().GetComponent<engine::Animator>())
        animator->Play(state, 0.0f);
}

}  // namespace

std::string DriftCanvasManager::PointText(float point) {
    // Exactly 0 gives the empty text; 0.4 still rounds to "0", and 12.5 to "13".
    if (point == 0.0f) return "";
    return std::to_string(static_cast<long long>(std::llround(point)));
}

void DriftCanvasManager::Awake() {
    if (canvasWheelAll) canvasWheelAll->SetActive(false);
    SetText(textPoint, "");
    SetText(textFactor, "");
    COINS = PrefsManager::GetCoinsValue();
    ShowTotal(static_cast<float>(COINS));
    StopRace();
    // Has to follow StopRace, which turns FreeFlight on. Using driving_ keeps the effect of a
    // ShowForDriving call made before this point.
    ShowForDriving(driving_);
}

void DriftCanvasManager::ShowForDriving(bool driving) {
    driving_ = driving;
    if (FreeFlight) FreeFlight->SetActive(driving);
    if (TextPointEndText) TextPointEndText->gameObject().SetActive(driving);
}

void DriftCanvasManager::StopRace() {
    if (FreeFlight) FreeFlight->SetActive(true);
    UpdateCoinsTotal();
}

void DriftCanvasManager::UpdateCoinsTotal() {
    ShowTotal(static_cast<float>(COINS));
}

void DriftCanvasManager::UpdateWheel(float delaydrift) {
    // The scorer lets its meter run past 1, so the fill is clamped and stays full there.
    if (imgWheel) imgWheel->SetFillAmount(engine::Mathf::Clamp01(delaydrift));
}

void DriftCanvasManager::UpdatePoint(float point) {
    SetText(textPoint, PointText(point));
}

void DriftCanvasManager::UpdateFactor(int factor, int pointfactor) {
    if (factor == 0) {
        SetText(textFactor, "");
        return;
    }
    // Factor 3 with point factor 2 reads "x 3.2"; the second number is joined on as text, not
    // added as a fraction.
    SetText(textFactor, "x " + std::to_string(factor) + "." + std::to_string(pointfactor));
    if (factor > 1 && isActiveAndEnabled()) Restart(textFactor, kPulseState);
    if (factor == 4 && Usable(audio4x)) audio4x->Play();
}

void DriftCanvasManager::UpdatePointEnd(bool ok) {
    // Copies the points text as it stands, so this must run before UpdatePoint(0) blanks it;
    // DriftEnd keeps that order.
    if (TextPointEndText && textPoint) TextPointEndText->text = textPoint->text;
    auto* own = GetComponent<engine::AudioSource>();
    if (!Usable(own)) return;
    if (!ok) {
        if (animPointEnd) animPointEnd->Play(kBadState, 0.0f);
        return;
    }
    if (animPointEnd) animPointEnd->Play(kGoodState, 0.0f);
    own->Play();
}

void DriftCanvasManager::UpdatePointFreeFlight(int point) {
    lastCoinsCount = 0.0f;
    lastCoins = static_cast<float>(PrefsManager::GetCoinsValue());
    COINS = PrefsManager::GetCoinsValue();
    // The share is rounded down: with 1000 coins stored, 257 points give 25.7, so the bonus is 25
    // and COINS becomes 1025, while lastCoins stays at 1000 as the start of the count.
    const int bonus = static_cast<int>(std::floor(static_cast<float>(point) * kCoinShare));
    COINS += bonus;
    SetText(totalCoins, Utils::FormatSpaceNumber(lastCoins) + " <color=yellow><size=24>+" +
                            std::to_string(bonus) + "</size></color>");
    StepDrawCoins = 1;
    // The coins are stored at once and only the display lags. The store then equals COINS, so
    // FollowStoredCoins finds nothing to correct when the count ends.
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + bonus);
    SetText(TextPointEndText, PointText(static_cast<float>(point)));
}

void DriftCanvasManager::Update() {
    CountUpCoins();
    FollowStoredCoins();
}

// Coins also come from elsewhere (pick-ups, speed cameras, rewards): while no count-up is
// running, the total follows the store rather than showing the balance of the last drift.
void DriftCanvasManager::FollowStoredCoins() {
    if (StepDrawCoins != 0) return;
    const int stored = PrefsManager::GetCoinsValue();
    // Leaves the text alone while the balance is unchanged, instead of formatting it again each
    // frame.
    if (stored == COINS) return;
    COINS = stored;
    UpdateCoinsTotal();
}

void DriftCanvasManager::CountUpCoins() {
    const float dt = engine::Time::deltaTime();
    if (StepDrawCoins == 1) {
        lastCoinsCount += dt;
        if (lastCoinsCount <= kCountUpWait) return;
        // The counter holds seconds while waiting and a 0 to 1 blend while counting, so it must
        // restart from 0 between the two.
        lastCoinsCount = 0.0f;
        StepDrawCoins = 2;
        if (Usable(audioCoin)) audioCoin->Play();
    } else if (StepDrawCoins == 2 && lastCoins < static_cast<float>(COINS)) {
        // At 1.8 per second the count lasts about 0.56 s. Going from 1000 to 1025, a blend of 0.5
        // gives 1012.5, which ShowTotal floors to 1012.
        lastCoinsCount += dt * kCountUpRate;
        float shown = engine::Mathf::Lerp(lastCoins, static_cast<float>(COINS), lastCoinsCount);
        if (lastCoinsCount >= 1.0f) {
            // Ends on the exact total, and step 0 hands the text back to FollowStoredCoins.
            shown = static_cast<float>(COINS);
            StepDrawCoins = 0;
        }
        ShowTotal(shown);
    }
}

void DriftCanvasManager::ShowTotal(float coins) {
    SetText(totalCoins, Utils::FormatSpaceNumber(std::floor(coins)));
}
