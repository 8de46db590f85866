#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Material;
class Transform;
}  // namespace engine
class CarCamera;
class CarDashboard;
class DriftCanvasManager;
class MobileDisableAutoSwitchControls;
class OrbitCameraRig;
class UICanvasControllerInput;
class ZVK_OpenWorldManager;
class _LevelProperties_Old;

// The gameplay scene's entry component and registry. On creation it reads the player's choices
// (game mode, level mode, level, car, character), activates the chosen character and car and
// puts them, with the dog, on the open world's or the level's spawn points. Its handlers serve
// the HUD's buttons: character swap, ramps, nitro refill, car reset, objective done. Every
// frame it scrolls CarEffect's texture.
class ZVK_LevelManager : public engine::Component {
  public:
    // The scene's one level manager; set on creation, cleared when it goes.
    static inline ZVK_LevelManager* instace = nullptr;

    std::vector<engine::GameObject*> Levels;     // level roots of level mode 0, by level number
    std::vector<engine::GameObject*> Players;    // the player's cars, by selected-car number
    std::vector<engine::GameObject*> Chracters;  // walking characters, by number
    std::vector<engine::GameObject*> All_Clonplayer;  // each character's look-alike in the town
    std::vector<int> Reward;  // coins per mission (free mode) or per level (level mode 0)
    OrbitCameraRig* freeLookCamera = nullptr;
    _LevelProperties_Old* currentZvkLevelProperties = nullptr;  // level mode 0 only
    engine::GameObject* SelectedPlayer = nullptr;
    engine::GameObject* FreeMode = nullptr;
    engine::GameObject* coinBar = nullptr;  // its first Text shows the coin balance
    int CurrentLevel = 0;
    int coinsCounter = 0;
    CarCamera* vehicleCamera = nullptr;
    CarDashboard* Canvas = nullptr;
    engine::GameObject* Tpscamera = nullptr;
    // The mission manager; its TpsPosition and carPostion are free mode's start points.
    ZVK_OpenWorldManager* zvkOpenWorldManager = nullptr;
    engine::GameObject* TpsPlayer = nullptr;
    engine::GameObject* Dog = nullptr;
    engine::GameObject* AllMissionTrigger = nullptr;
    DriftCanvasManager* driftCanvasManagerNow = nullptr;  // set by the drift work's scene data
    engine::GameObject* NavigationCanvas = nullptr;
    engine::AudioSource* CoinSound = nullptr;
    std::vector<engine::GameObject*> AllCars;
    engine::GameObject* RampModel = nullptr;
    int CureentChracter = 0;
    MobileDisableAutoSwitchControls* Tpsmobileinput = nullptr;
    UICanvasControllerInput* uiinput = nullptr;
    engine::GameObject* ClonePlayer = nullptr;
    engine::GameObject* PrevousPlayer = nullptr;
    float ForwardOffSet = 10.0f;
    engine::GameObject* ramp = nullptr;
    int CurrentramnpValue = 2;
    bool isUp = false;
    engine::Material* CarEffect = nullptr;  // taken from the MaterialLibrary by CarEffectName
    std::string CarEffectName;
    float multiplaxer = 0.0f;
    float offset = 0.0f;

    // Seams for pieces that arrive later; each is skipped while empty.

    static constexpr int kRampsPerRefill = 2;
    static constexpr float kResetLockoutSeconds = 2.0f;
    static constexpr float kObjectiveDelaySeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ActivateSelectedCharacter();
    int GetLastPurchasedCharacter() const;
    void SetTransform(engine::Transform* playerposition, engine::Transform* defulcar);
    void ChangePlayer();  // button
    void Setplayer();
    void InstiateRamp();   // button
    void CheckForAdd();    // button
    void FiilNos();        // button
    void Respawn();        // button
    void TaskCompleted();  // button or scene event

    // Delayed call by name: ends the reset lockout.
    void ResetLockout() { isUp = false; }

  private:
    void SetUpFreeMode();
    void SetUpLevelModeZero();
    void FinishSetUp();
    void ShowCoinBalance();
    void FollowWithCamera(engine::GameObject& character);
    void PlaceWalker(engine::Transform& spot);
    engine::GameObject* CurrentCar() const;

    engine::Routine ShowLevelObjective();
    engine::Routine ChangePlayerRoutine();
    engine::Routine SetplayerRoutine();
    engine::Routine RampRoutine();
    engine::Routine RampRefillRoutine();
    engine::Routine NitroRefillRoutine();
};
