#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The drift panel of the gameplay screen: the meter, the points and multiplier of the drift
// in progress, the end-of-drift text and the coin total, which counts up to the coins a banked
// drift paid (a tenth of its points).
class DriftCanvasManager : public engine::Component {
  public:
    static constexpr float kCoinShare = 0.1f;    // of a banked drift's points
    static constexpr float kCountUpWait = 1.3f;  // seconds before the count-up
    static constexpr float kCountUpRate = 1.8f;  // blend per second while counting
    static constexpr const char* kGoodState = "PointGood";
    static constexpr const char* kBadState = "PointBad";
    static constexpr const char* kPulseState = "Pulse";

    engine::GameObject* canvasWheelAll = nullptr;
    engine::Image* imgWheel = nullptr;
    engine::Text* textFactor = nullptr;
    engine::Text* textPoint = nullptr;
    engine::Text* TextPointEndText = nullptr;
    engine::Text* totalCoins = nullptr;
    engine::Text* Driftext = nullptr;
    engine::AudioSource* audioCoin = nullptr;
    engine::AudioSource* audio4x = nullptr;
    engine::GameObject* FreeFlight = nullptr;
    engine::Animator* animPointEnd = nullptr;
    int StepDrawCoins = 0;  // 0 idle, 1 waiting, 2 counting
    float lastCoins = 0.0f;
    float lastCoinsCount = 0.0f;
    static inline int COINS = 0;  // the coin total being shown

    void Awake() override;
    void Update() override;

    void UpdateWheel(float delaydrift);
    void UpdatePoint(float point);
    void UpdateFactor(int factor, int pointfactor);
    void UpdatePointEnd(bool ok);
    void UpdatePointFreeFlight(int point);
    void UpdateCoinsTotal();
    void StopRace();
    // The coin strip and the end text belong to driving: the scorer of the car being driven
    // shows them when it is switched on and hides them when the player gets out.
    void ShowForDriving(bool driving);

    // A drift's points as the texts show them: no decimals, nothing for 0.
    static std::string PointText(float point);

  private:
    void CountUpCoins();
    void FollowStoredCoins();
    void ShowTotal(float coins);

    bool driving_ = false;
};
