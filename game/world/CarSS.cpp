/*
 * Takes a speed photo: a car that enters a speed camera's trigger fast enough is paid, time stops,
 * and a capture camera renders the car into a texture for the UI panel. OnTriggerEnter starts the
 * sequence, Capture completes it on a later frame, and ResumeTime ends it from the UI button.
 * isTimeStopped covers that whole stretch and blocks a second photo, while isTransitioning lets
 * Update move the field of view.
 */
#include "game/world/CarSS.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/world/PlayerContact.h"
#include "packages/vehicle/CarDashboard.h"

HT_REFLECT(CarSS, engine::Component) {
    type.Field("mainCamera", &CarSS::mainCamera);
    type.Field("originalFOV", &CarSS::originalFOV);
    type.Field("isTimeStopped", &CarSS::isTimeStopped);
    type.Field("transitionSpeed", &CarSS::transitionSpeed);
    type.Field("isTransitioning", &CarSS::isTransitioning);
    type.Field("reward", &CarSS::reward);
    type.Method("ResumeTime", &CarSS::ResumeTime);
}

namespace {

constexpr float kMsToKmh = 3.6f;

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Defined here, where RenderTexture is a complete type, as destroying target_ requires.
CarSS::CarSS() = default;
CarSS::~CarSS() = default;

std::string CarSS::SpeedText(float kmh) {
    char buffer[16];
    // Rounds to the nearest whole number and pads to two digits: 7.4 gives 07, 123.6 gives 124.
    std::snprintf(buffer, sizeof buffer, "%02ld", std::lround(kmh));
    return buffer;
}

// The reward is the level manager's for the current player. It is paid with the photo, not
// here: the car is switched on and off as the player moves about, and each activation would
// pay again.
void CarSS::OnEnable() {
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level) return;
    const int index = PrefsManager::GetPlayer();
    // An index outside the table leaves `reward` as it was.
    if (index >= 0 && index < static_cast<int>(level->Reward.size())) reward = level->Reward[index];
}

void CarSS::Start() {
    if (!mainCamera) {
        if (engine::GameObject* rig = world().FindWithTag(kCaptureCameraTag))
            mainCamera = rig->GetComponentInChildren<engine::Camera>(true);
    }
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (!ui) return;
    SetShown(ui->uiPanel, false);
    // The flag keeps a second listener from being added to the button.
    if (ui->resumeButton && !listening_) {
        ui->resumeButton->onClick.AddListener([this] { ResumeTime(); });
        listening_ = true;
    }
}

// The dashboard's reading wins when there is one; otherwise the body's speed in m/s is converted,
// so 20 m/s gives 72 km/h. Without either the result is 0.
float CarSS::SpeedKmh() const {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace; level && level->Canvas)
        return level->Canvas->KMH();
    const auto* body = GetComponent<engine::Rigidbody>();
    return body ? body->velocity().magnitude() * kMsToKmh : 0.0f;
}

void CarSS::OnTriggerEnter(engine::Collider& other) {
    if (isTimeStopped || !PlayerContact::HasTag(other, kSpeedCameraTag)) return;
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    const float kmh = SpeedKmh();
    const std::string shown = SpeedText(kmh);
    if (ui)
        for (engine::Text* text : ui->SpeedCaputer) SetText(text, shown);
    // Too slow: the speed has been shown, but the camera stays active and nothing is paid. The
    // unrounded value is compared, so a display rounded up to the limit can still miss it.
    if (kmh < kPhotoSpeedKmh) return;
    other.gameObject().SetActive(false);
    if (ui) SetText(ui->rewradMoneyText, std::to_string(reward));
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    StopTimeAndCapture();
}

void CarSS::StopTimeAndCapture() {
    isTransitioning = true;
    // Saved before Update starts changing it, for ResumeTime to put back.
    if (mainCamera) originalFOV = mainCamera->fieldOfView;
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->HideGamePlay();
    isTimeStopped = true;
    if (mainCamera) {
        mainCamera->gameObject().SetActive(true);
        engine::Transform& view = mainCamera->transform();
        view.SetPosition(transform().position() + transform().forward() * kCameraAhead +
                         engine::Vector3::Up() * kCameraUp);
        view.LookAt(transform());
    }
    StartCoroutine(Capture());
    // Capture waits for a frame, not for game time, so it still completes with the time scale at
    // 0.
    engine::Time::SetTimeScale(0.0f);
}

engine::Routine CarSS::Capture() {
    co_await engine::WaitForNextFrame{};
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (mainCamera) {
        const int width = engine::Screen::width();
        const int height = engine::Screen::height();
        auto& render = world().Service<engine::RenderSystem>();
        // Unregistered before the assignment below destroys the old texture; otherwise the render
        // system would keep a dangling pointer under this name.
        if (target_) render.UnregisterRenderTexture(kPhotoTextureName, target_.get());
        target_ = std::make_unique<engine::RenderTexture>(width, height, 24);
        engine::RenderTexture* previous = mainCamera->targetTexture;
        mainCamera->targetTexture = target_.get();
        mainCamera->Render();
        // The camera draws into the photo for one render only, then gets its former target back.
        mainCamera->targetTexture = previous;
        capturedPhoto =
            std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24);
        capturedPhoto->ReadPixels(
            *target_,
            engine::Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
        capturedPhoto->Apply();
        // Kept rather than released: the panel's picture draws from it until the next photo.
        render.RegisterRenderTexture(kPhotoTextureName, target_.get());
        capturedSprite = engine::Sprite::Create(
            capturedPhoto,
            engine::Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
            engine::Vector2{0.5f, 0.5f});
        // The picture finds the photo by its registered name, not through capturedSprite.
        if (ui && ui->capturedImage) ui->capturedImage->sprite = kPhotoTextureName;
    }
    if (ui) SetShown(ui->uiPanel, true);
}

void CarSS::Update() {
    if (!isTransitioning || !mainCamera) return;
    // Unscaled time, because the scaled step is 0 while time is stopped. Each frame covers a share
    // of the remaining gap, so the change slows as it nears kTargetFov.
    mainCamera->fieldOfView = engine::Mathf::Lerp(
        mainCamera->fieldOfView, kTargetFov, engine::Time::unscaledDeltaTime() * transitionSpeed);
}

// Every car's camera listens to the one resume button; only the one that took the photo
// answers it.
void CarSS::ResumeTime() {
    if (!isTimeStopped) return;
    engine::Time::SetTimeScale(1.0f);
    if (mainCamera) {
        mainCamera->fieldOfView = originalFOV;
        mainCamera->gameObject().SetActive(false);
    }
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (ui) ui->ShowGamePlay();
    isTimeStopped = false;
    isTransitioning = false;
    if (ui) SetShown(ui->uiPanel, false);
}

void CarSS::OnDestroy() {
    // No photo was taken, so no name is registered. Otherwise the name is dropped while target_
    // still owns the texture; the render system may already be gone, hence the null check.
    if (!target_) return;
    if (auto* render = world().FindService<engine::RenderSystem>())
        render->UnregisterRenderTexture(kPhotoTextureName, target_.get());
}
