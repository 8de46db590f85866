#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
struct Color;
}  // namespace engine

// The countdown of a mission or level. A mission start hands it the time limit; it counts down
// in game time, shows minutes, seconds and milliseconds, turns red in the last 10 seconds of a
// level and opens the fail screen once when the time runs out. It also measures the elapsed
// time the end screens show. It sits on an object that stays active: TimerObject is only its
// display, so the countdown goes on while the display is hidden (a mission's cut-scene).
class ZVK_TimeController : public engine::Component {
  public:
    using TimeOver = std::function<void()>;

    static inline ZVK_TimeController* Instance = nullptr;
    // The time-out of the current countdown has been handled.
    static inline bool isTimeOver = false;
    // While set the countdown holds; nothing in the game sets it.
    static inline bool isGamePaused = false;
    // Declared for listeners; the time-out is handled directly and nothing raises it.
    static inline TimeOver OnTimeOver;

    static constexpr float kWarningSeconds = 10.0f;
    static constexpr float kBigBonusSeconds = 120.0f;
    static constexpr float kSmallBonusSeconds = 60.0f;

    // --- scene data ---
    engine::Text* timecounterText = nullptr;
    std::vector<engine::Text*> TimeHowsave;  // end-screen texts of the elapsed time
    int timeForFreeCoin = 0;
    bool isplayerwarning = false;  // while set the display never turns red
    engine::GameObject* TimerObject = nullptr;

    // --- state ---
    float elapsedTime = 0.0f;
    bool isTiming = false;
    float timeToCompleteLevel = 0.0f;
    bool StartTimer = true;
    bool isrewardAlready = false;
    // The parts of the last formatted time.
    int intTime = 0;
    int minuts = 0;
    int seconds = 0;
    float fraction = 0.0f;
    std::string timeText;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateTimer(float time);
    void StopTimer();
    std::string FormatTime(float time);
    void TimeReward();       // button: +120 s
    void TimeReward60Sec();  // button: +60 s
    void starton_failtime();

  private:
    void CountDown();
    void HandleTimeOut();
    void AddBonus(float bonusSeconds);
    void ShowTimer(bool shown);
    void SetDisplayColour(const engine::Color& colour);
    void WarnAboutMissingReferences() const;
};
