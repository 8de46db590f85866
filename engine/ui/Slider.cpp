/*
 * Holds a number within limits and tells others when it changes. Setters, taps and normalized
 * values pass through Constrain, and reading does too, so a raw value from scene data or later
 * changed limits still read in range.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float value) const {
    // Ordering the limits lets a slider run backwards, with minValue above maxValue.
    const float low = Mathf::Min(minValue, maxValue);
    const float high = Mathf::Max(minValue, maxValue);
    float v = Mathf::Clamp(value, low, high);
    // Rounding can leave the limits, so it is clamped to the whole numbers inside them: with 1.2
    // and 3.7, 1.2 rounds to 1 and becomes 2, while 3.7 rounds to 4 and becomes 3.
    if (wholeNumbers) v = Mathf::Clamp(Mathf::Round(v), Mathf::Ceil(low), Mathf::Floor(high));
    return v;
}

void Slider::SetValue(float value) {
    const float next = Constrain(value);
    // Compares constrained values, so asking for 5 at the top of a 0 to 1 slider notifies nobody.
    if (next == this->value()) {
        value_ = next;
        UpdateFill();
        return;
    }
    // Stored before notifying, so handlers read the new value and one that sets it again returns
    // early.
    value_ = next;
    UpdateFill();
    InvokeWithValue(onValueChanged, Value(next));
    auto listeners = valueListeners_;  // a listener may add others
    for (const auto& listener : listeners) listener(next);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
    UpdateFill();
}

void Slider::UpdateFill() {
    if (!fillRect) return;
    fillRect->anchorMin.x = 0.0f;
    fillRect->anchorMax.x = normalizedValue();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::AddValueListener(std::function<void(float)> listener) {
    valueListeners_.push_back(std::move(listener));
}

void Slider::OnTap(Vector2 screenPoint) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;  // no extent to measure the tap against
    const Rect area = rect->ScreenRect();
    if (area.width <= 0.0f) return;
    // With an area from x 100 to 200, a tap at 130 gives 0.3, or 3 on limits 0 and 10.
    SetNormalizedValue((screenPoint.x - area.xMin()) / area.width);
}

// Scene data writes the stored value directly, without notifying.
struct SliderFields {
    static constexpr auto value = &Slider::value_;
};

HT_REFLECT(Slider, Selectable) {
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("value", SliderFields::value);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Field("fillRect", &Slider::fillRect);
    type.Method("SetValue", &Slider::SetValue);
    type.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace engine
