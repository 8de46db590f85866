#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

// The coin reward of a mission complete or fail screen. When its screen opens it credits the
// mission's or level's reward (minus the fail penalty) and the coins collected on the run to
// the balance at once, then counts two labels up from 0, the reward and the new balance, with
// a ticking sound. A rewarded advert can double the reward once per opening.
class ZVK_MoneyCounter : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    int reward = 0;
    bool isFail = false;
    std::vector<engine::Text*> rewradMoneyText;  // 0 the reward, 1 the balance
    std::vector<int> addCointList;               // targets still to be counted, in order
    float speed = 50.0f;                         // coins per step
    engine::AudioSource* coinsSource = nullptr;
    Clip coinsCountSound;
    engine::Text* kmText = nullptr;
    std::vector<float> kmValues = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    engine::GameObject* startsObj = nullptr;
    engine::GameObject* AllButton = nullptr;
    engine::GameObject* DoubleRewardBtn = nullptr;
    engine::GameObject* NoThanksButton = nullptr;
    engine::GameObject* Threebutton = nullptr;
    int tempMoney = 0;

    static constexpr int kFailPenalty = 800;
    static constexpr float kStartDelaySeconds = 0.5f;
    static constexpr float kStepSeconds = 0.02f;
    static constexpr float kStepCoins = 50.0f;

    void OnEnable() override;
    void OnDisable() override;

    void DoubleReward();
    void DisplayRandomKM();
    // Delayed calls by name, half a second after the screen opens.
    void StartOn();
    void ScoreCounter();

    // Whole number with a comma between groups of three digits: -1234567 -> "-1,234,567".
    static std::string FormatN0(int value);

  private:
    void ChooseReward();
    engine::Routine CountUp();
    void SetLabel(size_t index, int value);
};
