#include "game/frontend/ReviewHandling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/FieldInfo.h"
#include "engine/reflection/Reflect.h"
#include "engine/reflection/TypeRegistry.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "packages/analytics/EventAnalytics.h"

namespace {

constexpr int kRated = 5;
// A fifth per star: a star is shown when its position is below fillAmount x 5, give or take
// the float error of the fill amounts the buttons pass.
constexpr float kStarTolerance = 1e-3f;

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Coming back from the store's dialog must not bring an app-open advert: the app-open
// component's AdShowing says an advert of ours sent the player away. It is looked up by name,
// so the rating panel works in scenes without it.
void HoldAppOpenAdvert(engine::World& world) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("ZVK_appOpenHandler");
    if (!type) return;
    const engine::FieldInfo* field = type->FindField("AdShowing");
    const auto handlers = world.FindComponentsOfType(*type, true);
    if (field && !handlers.empty()) field->set(*handlers.front(), engine::Value(true));
}

void ShowGamePlay() {
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->ShowGamePlay();
}

}  // namespace

void ReviewHandling::OnEnable() {
    engine::Time::SetTimeScale(0.0f);
}

void ReviewHandling::FillStars(float fillAmount) {
    for (size_t i = 0; i < AllStars.size(); ++i)
        if (static_cast<float>(i) < fillAmount * 5.0f - kStarTolerance)
            SetActive(AllStars[i], true);
    if (fillAmount >= kGoodRating - kStarTolerance) {
        HoldAppOpenAdvert(world());
        SetActive(ReviewObject, true);
        engine::Prefs::SetInt(PrefKeys::RateUsStatus, kRated);
        engine::Time::SetTimeScale(1.0f);
        ShowGamePlay();
        PrefsManager::SetRateUs(1.0f);
    } else {
        LetterClick();
    }
    StartCoroutine(ClosePanel());
    SetActive(Hand, false);
    ShowGamePlay();
    PrefsManager::SetRateUs(1.0f);
    engine::Time::SetTimeScale(1.0f);
}

void ReviewHandling::LetterClick() {
    engine::Prefs::SetInt(PrefKeys::RateUsStatus, kRated);
}

void ReviewHandling::starClick(std::string name) {
    EventAnalytics::LogEvent(name);
}

engine::Routine ReviewHandling::ClosePanel() {
    co_await engine::WaitForSeconds{kCloseDelaySeconds};
    SetActive(ReviewPannel, false);
}

HT_REFLECT(ReviewHandling, engine::Component) {
    type.Field("Hand", &ReviewHandling::Hand);
    type.Field("ReviewPannel", &ReviewHandling::ReviewPannel);
    type.Field("ReviewObject", &ReviewHandling::ReviewObject);
    type.Field("AllStars", &ReviewHandling::AllStars);
    type.Method("FillStars", &ReviewHandling::FillStars);
    type.Method("LetterClick", &ReviewHandling::LetterClick);
    type.Method("starClick", &ReviewHandling::starClick);
}
