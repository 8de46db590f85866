/*
 * Animates a bar with two values that move in step: stratpoint counts percent points up to
 * endpoint, while the image's fill grows by the matching fraction. SetEndpoint and OnDisable zero
 * both together, which keeps them level.
 */
#include "game/frontend/ZVK_Filled.h"

#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Image.h"

HT_REFLECT(ZVK_Filled, engine::Component) {
    type.Field("stratpoint", &ZVK_Filled::stratpoint);
    type.Field("endpoint", &ZVK_Filled::endpoint);
    type.Field("image", &ZVK_Filled::image);
    type.Method("SetEndpoint", &ZVK_Filled::SetEndpoint);
}

namespace {

// Percent points per second; the fill moves the same distance in fill units (1 = 100 %).
constexpr float kPointsPerSecond = 60.0f;
// 60 points / 100 = 0.6; change both rates together or the bar stops at the wrong length.
constexpr float kFillPerSecond = 0.6f;

}  // namespace

void ZVK_Filled::SetEndpoint(int newEndpoint) {
    if (image) image->SetFillAmount(0.0f);
    stratpoint = 0.0f;
    endpoint = newEndpoint;
}

void ZVK_Filled::Update() {
    // Tested before the step, so the last frame may overshoot: with endpoint 50 and 0.1 s frames,
    // 48 still steps to 54.
    if (stratpoint >= static_cast<float>(endpoint)) return;
    const float dt = engine::Time::deltaTime();
    stratpoint += kPointsPerSecond * dt;
    if (image) image->SetFillAmount(image->fillAmount() + kFillPerSecond * dt);
}

void ZVK_Filled::OnDisable() {
    if (image) image->SetFillAmount(0.0f);
    // endpoint is kept, so enabling the bar again refills it to the same mark.
    stratpoint = 0.0f;
}
