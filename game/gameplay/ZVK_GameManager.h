#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"
#include "game/gameplay/PlayerStatus.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class HudNavigationSystem;
class MapPathDrawer;
class MinimapCanvasController;
class TargetArrow;

// Raised with the new status on every switch between walking and driving.
using VehicleInteraction = std::function<void(PlayerStatus)>;

// The gameplay scene's switch between walking and driving: hides or shows the walking character
// and the dog, swaps cameras and controls, points the navigation at the character or the car and
// lets the car's VehicleProperties prepare it. Also runs the timed car offer, the phone cars and
// the full-screen map.
class ZVK_GameManager : public engine::Component {
  public:
    static inline ZVK_GameManager* Instance = nullptr;
    // Nothing in the game subscribes; raised when set.
    static inline VehicleInteraction OnVehicleInteraction;

    static constexpr int kSwitchDelayMs = 50;
    static constexpr float kBlankImageSeconds = 0.5f;
    static constexpr float kLoadInterSeconds = 2.0f;
    static constexpr float kSwapSideDistance = 4.0f;  // a swapped-in car stands this far left

    PlayerStatus TpsStatus = PlayerStatus::ThirdPerson;
    engine::GameObject* TPSPlayer = nullptr;
    engine::GameObject* Dog = nullptr;
    engine::Transform* VehicleCamera = nullptr;
    engine::Transform* defultShadow = nullptr;
    MapPathDrawer* DefultMapath = nullptr;
    engine::Transform* TpsCamera = nullptr;
    engine::GameObject* CurrentCar = nullptr;
    engine::Transform* TrafficSpawn = nullptr;
    engine::GameObject* BigMap = nullptr;
    engine::Camera* BigMapCamera = nullptr;
    MinimapCanvasController* MapController = nullptr;
    TargetArrow* PointerArrow = nullptr;
    HudNavigationSystem* hud = nullptr;
    engine::Transform* DefaultCarPositionInTps = nullptr;
    engine::GameObject* DefaultRewardedCar = nullptr;
    engine::GameObject* CarPanelBase = nullptr;
    std::vector<engine::GameObject*> AllCarsPanels;
    std::vector<engine::GameObject*> Cars;
    std::vector<engine::GameObject*> ForMobileCar;
    bool isAlreadyMissionOnInvoke = false;
    int PanelNo = 0;

    // --- walking and driving ---
    void GetInVehicle();
    void GetOutVehicle();
    void GetOutVehicleForInstantiate();
    void SartEngein();

    // --- full-screen map ---
    void OpenBigMap();
    void OffBigMap();

    // --- car offer ---
    void CallForPanel();
    void ShowCarPanelFirstTime();
    void OffPanel();
    void CarPanelOff();
    void GivemeMyCar();
    void CarInstantiateNow(int lValue);
    void CarInstantiateDone();

    // --- phone cars ---
    void ForMobileCars(int lValue);
    void CarMobile();

    // --- adverts and small steps ---
    void ShowInter();
    void LoadInter();
    void SetCarok();
    void offimage();

    // The page an offer shows for a random pick `roll` in [0, pages): the driven car's own
    // page is skipped. Never outside the pages.
    int PickPanel(int roll) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine GetInVehicleRoutine();
    engine::Routine GetOutVehicleRoutine();
    engine::Routine GetOutForInstantiateRoutine();
    engine::Routine ShowInterRoutine();
    engine::Routine CarInstantiateNowRoutine(int lValue);
    engine::Routine CarInstantiateDoneRoutine();
    engine::Routine ForMobileCarsRoutine(int lValue);
    engine::Routine CarMobileRoutine();
    engine::Routine OpenBigMapRoutine();

    void ShowPage();
    bool PlayerBusyInFreeMode() const;
    bool PhoneOpen() const;
    void HidePanels();
    engine::GameObject* CarTemplate(const std::vector<engine::GameObject*>& templates, int number,
                                    const char* listName) const;
    void SpawnCar(engine::GameObject* carTemplate);
    void SpawnBesidePlayer(engine::GameObject& carTemplate);
    void SpawnBesideCurrentCar(engine::GameObject& carTemplate);
    void PointNavigationAt(engine::Camera* camera, engine::Transform* player);
    void PlaceOnExitPoint();
    void RaiseInteraction(PlayerStatus status);
    void ClosePlayerPhone();
    engine::Camera* TpsCameraComponent() const;
    engine::Camera* VehicleCameraComponent() const;
};
