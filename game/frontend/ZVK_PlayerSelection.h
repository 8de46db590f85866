/*
 * Declares a scene component that keeps references to the scene's objects, labels and per-vehicle
 * lists beside the current selection and the cut-scene flags. The public methods are its entry
 * points, the private routines are for work that can pause between steps, and the private helpers
 * can be called only from inside the class. Its state sits in fields instead of being passed
 * along, so what one method leaves there is what the next one finds.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/waiting/Routine.h"

namespace engine {
// Forward declarations are enough here because the class holds these types only by pointer; a
// source file that calls through such a pointer must include the full header. GameObject is absent
// from the list because its declaration already arrives with the engine headers above.
class CanvasGroup;
class ParticleSystem;
class PlayableDirector;
class Text;
}  // namespace engine

class CameraRotate;
class Specification;

// Runs the main-menu scene's canvases besides the menu itself: the vehicle showroom (paging,
// stats, unlocking with coins, the unlock cut-scene, the test drive) and the way on to the
// level selection, the gameplay scene or the character shop.
class ZVK_PlayerSelection : public engine::Component {
  public:
    // One pointer shared by the whole program, defined right here because it is inline. It starts
    // null, so a reader must be ready to find no selection screen.
    static inline ZVK_PlayerSelection* instance = nullptr;
    static constexpr const char* PrefKey = "SavedValue";

    // The lists are separate vectors and nothing in the type ties their lengths together: an index
    // that fits CarNames may be past the end of Prices, so check it against the list being read.
    std::vector<std::string> CarNames;
    std::vector<engine::Text*> spacificationpaercetage;
    engine::Text* CarName = nullptr;
    std::vector<Specification*> SpecificationValue;
    std::vector<engine::GameObject*> sp_bar;
    std::vector<int> Prices;
    int selectedPlayerValue = 0;
    std::vector<engine::GameObject*> selectedDogArray;
    engine::GameObject* nextBtn = nullptr;
    engine::GameObject* backBtn = nullptr;
    engine::GameObject* dogSelectionCanvas = nullptr;
    engine::GameObject* menuCanvas = nullptr;
    engine::GameObject* levelSelectionCanvas = nullptr;
    engine::GameObject* lockSprite = nullptr;
    engine::GameObject* LOADING = nullptr;
    engine::GameObject* Play = nullptr;
    engine::GameObject* notCash = nullptr;
    engine::GameObject* successPannel = nullptr;
    engine::GameObject* unlockPlayerButton = nullptr;
    engine::GameObject* TestDriveButton = nullptr;
    engine::GameObject* MainNextBack = nullptr;
    engine::GameObject* SkipButton = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* coinText2 = nullptr;
    engine::Text* ls_cointext = nullptr;
    engine::Text* PriceText = nullptr;  // its parent object is the whole price badge
    // Starts at 1 while selectedPlayerValue starts at 0, so do not treat the two as
    // interchangeable.
    int ActivePlayervalue = 1;
    int coinValue = 0;
    engine::GameObject* fakeLoading = nullptr;
    std::vector<engine::Text*> BestDrift;
    engine::GameObject* Timeline = nullptr;
    engine::PlayableDirector* Director = nullptr;
    engine::GameObject* CutSceanCamera = nullptr;
    engine::CanvasGroup* GrageUi = nullptr;
    engine::CanvasGroup* Manuui = nullptr;
    CameraRotate* MainCamera = nullptr;
    float savedValue = 0.0f;
    engine::ParticleSystem* CarChangingeffect = nullptr;
    engine::GameObject* CurrentPlayer = nullptr;
    engine::GameObject* AdBrakepanel = nullptr;
    bool isGrage = false;
    bool stoppanel = false;
    bool IsCutScene = false;
    float Circlepointvlaue = 1.0f;
    engine::GameObject* Circlepoint = nullptr;
    // Both rotations are members, so they outlive a single call and keep their values while a
    // routine is suspended.
    engine::Quaternion startRotation;
    engine::Quaternion targetRotation;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Scene entry.
    void StartGame();
    void RedirectToDogSelection();

    // Paging and showing.
    void OnNextPressed();
    void OnBackPressed();
    void ShowPlayerNow(int val);

    // Leaving the vehicle selection.
    void Ps_PlayEvent();
    void GoToLevelSelect();
    void SelectDogPlay();
    void BackToMainCanvas();
    void BackFromLevelScreen();
    void GotoChracter_Slection();
    void SetLevelValue(int lValue);
    void LoadGamePlay();
    void ForTutorialPlay();
    void showInterAd();

    // Unlocking.
    void UnlockSelectedDog();
    void UnlockDog(int dogVal);
    void OffNoCash();
    void TestDrive();

    // Cut-scenes and the turntable.
    void Success_purchase();
    void HideTimeline();
    void Offsuccess();
    void PlayCutScne();
    void StopCutScene();
    void SmoothRotateTo180();

  private:
    engine::Routine StartGameRoutine();
    engine::Routine HideTimelineRoutine();
    engine::Routine ShowInterAdRoutine();
    engine::Routine RotateTo180();

    void EnterSceneAt(float entryValue);
    // endCall is a bare pointer that keeps no text alive: a caller that builds it from a
    // std::string must hold that string for as long as the name is used.
    void StartCutScene(bool celebratePurchase, const char* endCall);
    void SetActiveUiAlpha(float alpha);
    void SetShowroomSounds(bool enabled);
    void SetShowroomCameraShown(bool shown);
    void SetPriceBadgeShown(bool shown);
    void ShowLockedControls(bool locked);
    void ShowBestDrift();
    void ShowStats(int val);
    void ShowPagingButtons(int val);
    void RetargetCutSceneCamera();
    void LoadSceneThroughLoading(const char* sceneName);
    bool IsVehicleUnlocked(int val) const;
    int ClampVehicleIndex(int val) const;
    int LastVehicleIndex() const;
    void RefreshCoinLabels();
};
