/*
 * LateUpdate and OnDisable both go through Show, which acts only when the state flips: it saves
 * the camera's clear settings on the way in and puts them back on the way out.
 */
#include "game/cameras/WaterCamera.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

HT_REFLECT(WaterCamera, engine::Component) {
    type.Field("effectActive", &WaterCamera::effectActive);
    type.Field("tint", &WaterCamera::tint);
    type.Field("murkColor", &WaterCamera::murkColor);
}

void WaterCamera::LateUpdate() {
    Show(effectActive);
}

void WaterCamera::OnDisable() {
    // No LateUpdate follows once disabled, so the sky is restored here.
    Show(false);
}

void WaterCamera::Show(bool shown) {
    // Without this, a second frame under water would save the murk as the sky.
    if (shown == shown_) return;
    shown_ = shown;
    if (tint) tint->gameObject().SetActive(shown);
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    if (shown) {
        // The sky may have been changed by the level's look since the last dive: save it now.
        savedClearFlags_ = camera->clearFlags;
        savedBackground_ = camera->backgroundColor;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = murkColor;
    } else {
        camera->clearFlags = savedClearFlags_;
        camera->backgroundColor = savedBackground_;
    }
}
