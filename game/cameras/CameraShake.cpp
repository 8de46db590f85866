/*
 * Start takes the camera's local position as its resting point, and each Update sets the position
 * afresh from that point, so the random offsets do not add up into a drift.
 */
#include "game/cameras/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(CameraShake, engine::Component) {
    using M = CameraShake;
    type.Field("car", &M::car);
    type.Field("shakeAmount", &M::shakeAmount);
    type.Field("decreaseFactor", &M::decreaseFactor);
    type.Field("shakeDuration", &M::shakeDuration);
    type.Field("originalPos", &M::originalPos);
}

void CameraShake::Start() {
    originalPos = transform().localPosition();
}

void CameraShake::Update() {
    if (car) shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
    if (shakeDuration > 0.0f) {
        transform().SetLocalPosition(originalPos + random_.InsideUnitSphere() * shakeAmount);
        return;
    }
    // Keeps the countdown from sinking below zero while car is set, which would eat into time
    // added later.
    shakeDuration = 0.0f;
    transform().SetLocalPosition(originalPos);
}
