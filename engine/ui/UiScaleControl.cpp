/*
 * Links a percent slider and its label to UiScale. The slider's listener only records the value
 * and refreshes the label; Update later passes it to the service, once the mouse button and all
 * fingers are up.
 */
#include "engine/ui/UiScaleControl.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScale.h"

namespace engine {

HT_REFLECT(UiScaleControl, Component) {
    type.Field("slider", &UiScaleControl::slider);
    type.Field("label", &UiScaleControl::label);
}

void UiScaleControl::Awake() {
    if (!slider) return;
    slider->AddValueListener([this](float percent) {
        pending_ = percent;
        ShowValue(percent);
    });
}

void UiScaleControl::OnEnable() {
    const float percent = world().Service<UiScale>().factor() * 100.0f;
    pending_ = 0.0f;
    // The listener would set pending_, so the slider is filled without notifying it.
    if (slider) slider->SetValueWithoutNotify(percent);
    ShowValue(percent);
}

void UiScaleControl::Update() {
    if (pending_ <= 0.0f) return;
    const InputState& input = world().Service<InputState>();
    if (input.GetMouseButton(0) || input.touchCount() > 0) return;
    // Percent becomes a factor here: 125 gives 1.25.
    world().Service<UiScale>().Set(pending_ / 100.0f);
    pending_ = 0.0f;
}

void UiScaleControl::ShowValue(float percent) {
    if (label) label->text = std::to_string(std::lround(percent)) + "%";
}

}  // namespace engine
