#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

// The five-star rating panel. Any rating is remembered for good ("RateUsStatus" 5, "RateUs"
// 1), so neither this prompt nor the HUD's timer comes again; three stars or more also show
// ReviewObject, whose ReviewManger opens the store's review dialog. The game stands still
// while the panel is up.
class ReviewHandling : public engine::Component {
  public:
    static constexpr float kGoodRating = 0.6f;
    static constexpr float kCloseDelaySeconds = 0.5f;

    engine::GameObject* Hand = nullptr;
    engine::GameObject* ReviewPannel = nullptr;
    engine::GameObject* ReviewObject = nullptr;
    std::vector<engine::GameObject*> AllStars;

    void OnEnable() override;

    void FillStars(float fillAmount);
    void LetterClick();
    void starClick(std::string name);

  private:
    engine::Routine ClosePanel();
};
