/*
 * Counts a time limit down and measures the elapsed time beside it. Awake and Start choose the
 * starting state from the game mode, and UpdateTimer starts a countdown with a given limit. While
 * StartTimer is set, each Update lowers the time, opens the fail screen through ZVK_UiManager once
 * the time is below zero, and writes the display. That fail screen calls back into StopTimer,
 * which ends the countdown and writes the elapsed time to the end-screen texts. isTimeOver is
 * static and shared by all controllers, and it keeps the time-out from being handled twice.
 */
#include "game/gameplay/ZVK_TimeController.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/gameplay/ZVK_UiManager.h"

HT_REFLECT(ZVK_TimeController, engine::Component) {
    using M = ZVK_TimeController;
    type.Field("timecounterText", &M::timecounterText);
    type.Field("TimeHowsave", &M::TimeHowsave);
    type.Field("timeForFreeCoin", &M::timeForFreeCoin);
    type.Field("isplayerwarning", &M::isplayerwarning);
    type.Field("TimerObject", &M::TimerObject);
    type.Field("elapsedTime", &M::elapsedTime);
    type.Field("isTiming", &M::isTiming);
    type.Field("timeToCompleteLevel", &M::timeToCompleteLevel);
    type.Field("StartTimer", &M::StartTimer);
    type.Field("isrewardAlready", &M::isrewardAlready);
    type.Field("timeText", &M::timeText);
    type.Method("UpdateTimer", &M::UpdateTimer);
    type.Method("StopTimer", &M::StopTimer);
    type.Method("TimeReward", &M::TimeReward);
    type.Method("TimeReward60Sec", &M::TimeReward60Sec);
    type.Method("starton_failtime", &M::starton_failtime);
}

namespace {

// At least `digits` digits, the sign in front: -1 with two digits is "-01".
std::string Padded(long long value, int digits) {
    std::string text = std::to_string(std::llabs(value));
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// Truncates toward zero; a value past the integer range (or not a number) would be undefined
// behaviour, so it is held at the range's ends (0 for not a number).
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= -kMax) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

// --- lifetime ---

void ZVK_TimeController::Awake() {
    Instance = this;
    WarnAboutMissingReferences();
    // Level modes other than 0 keep the StartTimer and the time limit set in the scene.
    if (PrefsManager::IsFreeMode()) {
        ShowTimer(false);
        StartTimer = false;
        timeToCompleteLevel = static_cast<float>(timeForFreeCoin);
    } else if (PrefsManager::GetLevelMode() == 0) {
        StartTimer = true;
        timeToCompleteLevel = static_cast<float>(timeForFreeCoin);
    }
}

void ZVK_TimeController::Start() {
    elapsedTime = 0.0f;
    isTiming = true;
    if (PrefsManager::IsFreeMode()) {
        ShowTimer(false);
        StartTimer = false;
    } else if (PrefsManager::GetLevelMode() == 0) {
        // The flag is static and outlives the controller that set it. Left over from an earlier
        // level, it would keep this one from opening the fail screen.
        isTimeOver = false;
    }
}

void ZVK_TimeController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Missing references are logged and not fatal, since each use of them in this class checks for
// null.
void ZVK_TimeController::WarnAboutMissingReferences() const {
    const std::string where = "ZVK_TimeController on " + gameObject().Path();
    if (!timecounterText)
        engine::Log::Warning(where + ": no timecounterText; nothing shows the time");
    if (!TimerObject) engine::Log::Warning(where + ": no TimerObject; the timer is never shown");
    for (size_t i = 0; i < TimeHowsave.size(); ++i) {
        if (!TimeHowsave[i])
            engine::Log::Warning(where + ": TimeHowsave[" + std::to_string(i) + "] is missing");
    }
}

// --- countdown ---

void ZVK_TimeController::Update() {
    if (!StartTimer) return;
    CountDown();
    // Checked right after the countdown step, so the time-out is handled in the frame in which the
    // time first drops below zero. Exactly zero is not yet over.
    if (timeToCompleteLevel < 0.0f && !isTimeOver) HandleTimeOut();
    if (timecounterText) timecounterText->text = FormatTime(timeToCompleteLevel);
    // The elapsed time goes on while isGamePaused holds the countdown, but stands still while
    // StartTimer is off.
    if (isTiming) elapsedTime += engine::Time::deltaTime();
}

void ZVK_TimeController::CountDown() {
    // Once below zero the time is not lowered further.
    if (timeToCompleteLevel >= 0.0f && !isGamePaused)
        timeToCompleteLevel -= engine::Time::deltaTime();
    // Holds from exactly 10 seconds downwards. Free mode and a bonus already taken both keep the
    // colour as it is.
    if (timeToCompleteLevel <= kWarningSeconds && !isplayerwarning && !PrefsManager::IsFreeMode() &&
        !isrewardAlready) {
        SetDisplayColour(engine::Color::Red());
    }
}

// The fail screen stops this timer (StopTimer clears isTimeOver); the flag is set last so the
// time-out is handled once per countdown.
void ZVK_TimeController::HandleTimeOut() {
    if (PrefsManager::IsFreeMode()) {
        if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->ShowFail();
        StartTimer = false;
        ShowTimer(false);
    } else {
        engine::Log::Info("here my bady");
        if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->ShowFail();
    }
    engine::Log::Info("Called Failed");
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->OffPlayTimmerSound();
    isTimeOver = true;
}

void ZVK_TimeController::UpdateTimer(float time) {
    // Arms the time-out again; with the flag still set the new limit would run out without a fail
    // screen.
    isTimeOver = false;
    SetDisplayColour(engine::Color::White());
    timeToCompleteLevel = time;
    StartTimer = true;
    ShowTimer(true);
}

void ZVK_TimeController::StopTimer() {
    isTimeOver = false;
    StartTimer = false;
    ShowTimer(false);
    isTiming = false;
    // 125.7 seconds give 2 minutes and 5 seconds, written as "02:05"; the rest is dropped.
    // elapsedTime keeps its value, so a second call writes the same text.
    const double elapsed = elapsedTime;
    const long long minutes = static_cast<long long>(std::floor(elapsed / 60.0));
    const long long secondsPart = static_cast<long long>(std::floor(std::fmod(elapsed, 60.0)));
    const std::string text = Padded(minutes, 2) + ":" + Padded(secondsPart, 2);
    for (engine::Text* label : TimeHowsave) {
        if (label) label->text = text;
    }
}

std::string ZVK_TimeController::FormatTime(float time) {
    // A time of 75.25 becomes 75 whole seconds, then 1 minute, 15 seconds and a fraction of 250,
    // which reads "01:15.250".
    intTime = TruncateToInt(time);
    minuts = intTime / 60;
    seconds = intTime - 60 * minuts;
    fraction = std::fmod(time * 1000.0f, 1000.0f);
    // fmod of an infinite time is not a number, and llround has no defined result for that, so
    // zero is used.
    const long long roundedFraction = std::isnan(fraction) ? 0 : std::llround(fraction);
    timeText = Padded(minuts, 2) + ":" + Padded(seconds, 2) + "." + Padded(roundedFraction, 3);
    return timeText;
}

// --- bonuses ---

void ZVK_TimeController::TimeReward() {
    AddBonus(kBigBonusSeconds);
}

void ZVK_TimeController::TimeReward60Sec() {
    AddBonus(kSmallBonusSeconds);
}

// Adds to the time left without touching StartTimer, so a running countdown goes on while its
// display is hidden. isrewardAlready then keeps CountDown from turning the text red again.
void ZVK_TimeController::AddBonus(float bonusSeconds) {
    timeToCompleteLevel += bonusSeconds;
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->OffPlayTimmerSound();
    isplayerwarning = false;
    isrewardAlready = true;
    if (timecounterText) {
        if (auto* animator = timecounterText->GetComponent<engine::Animator>())
            animator->SetEnabled(false);
    }
    SetDisplayColour(engine::Color::Black());
    ShowTimer(false);
}

// Puts 10 seconds on the clock and clears both holding flags. StartTimer is left as it is, so the
// time runs only while that is set.
void ZVK_TimeController::starton_failtime() {
    timeToCompleteLevel = kWarningSeconds;
    isTimeOver = false;
    isGamePaused = false;
}

// --- display ---

void ZVK_TimeController::ShowTimer(bool shown) {
    if (TimerObject) TimerObject->SetActive(shown);
}

void ZVK_TimeController::SetDisplayColour(const engine::Color& colour) {
    if (timecounterText) timecounterText->color = colour;
}
