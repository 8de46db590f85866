/*
 * Switches the player between walking and driving, offers and spawns cars, and runs the
 * full-screen map with its advert breaks. Public methods start coroutines through RunAsync, and
 * the matching Routine holds the steps that wait. TpsStatus, CurrentCar and TPSPlayer link these
 * paths: the switches set the status, Update places traffic and the map path by it, and SpawnCar
 * picks the spawn place from it. Car offers run on a timer that starts in Awake and is started
 * again after a panel is closed, put off or accepted.
 */
#include "game/gameplay/ZVK_GameManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/PlayerPhone.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_Admob.h"
#include "game/services/ZVK_AdsCall.h"
#include "game/vehicles/DriftPhysics.h"
#include "game/vehicles/VehicleProperties.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/navigation/HudNavigationSystem.h"
#include "packages/navigation/MapPathDrawer.h"
#include "packages/navigation/MinimapCanvasController.h"
#include "packages/navigation/TargetArrow.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"

using engine::Camera;
using engine::GameObject;
using engine::Rigidbody;
using engine::Time;
using engine::Transform;
using engine::Vector3;

HT_REFLECT(ZVK_GameManager, engine::Component) {
    using M = ZVK_GameManager;
    type.Field("TpsStatus", &M::TpsStatus);
    type.Field("TPSPlayer", &M::TPSPlayer);
    type.Field("Dog", &M::Dog);
    type.Field("VehicleCamera", &M::VehicleCamera);
    type.Field("defultShadow", &M::defultShadow);
    type.Field("DefultMapath", &M::DefultMapath);
    type.Field("TpsCamera", &M::TpsCamera);
    type.Field("CurrentCar", &M::CurrentCar);
    type.Field("TrafficSpawn", &M::TrafficSpawn);
    type.Field("BigMap", &M::BigMap);
    type.Field("BigMapCamera", &M::BigMapCamera);
    type.Field("MapController", &M::MapController);
    type.Field("PointerArrow", &M::PointerArrow);
    type.Field("hud", &M::hud);
    type.Field("DefaultCarPositionInTps", &M::DefaultCarPositionInTps);
    type.Field("DefaultRewardedCar", &M::DefaultRewardedCar);
    type.Field("CarPanelBase", &M::CarPanelBase);
    type.Field("AllCarsPanels", &M::AllCarsPanels);
    type.Field("Cars", &M::Cars);
    type.Field("ForMobileCar", &M::ForMobileCar);
    type.Field("isAlreadyMissionOnInvoke", &M::isAlreadyMissionOnInvoke);
    type.Field("PanelNo", &M::PanelNo);
    // Some of these methods are also started by name through Invoke (offimage, LoadInter,
    // ShowCarPanelFirstTime), so renaming one means changing those strings too.
    type.Method("GetInVehicle", &M::GetInVehicle);
    type.Method("GetOutVehicle", &M::GetOutVehicle);
    type.Method("GetOutVehicleForInstantiate", &M::GetOutVehicleForInstantiate);
    type.Method("SartEngein", &M::SartEngein);
    type.Method("OpenBigMap", &M::OpenBigMap);
    type.Method("OffBigMap", &M::OffBigMap);
    type.Method("CallForPanel", &M::CallForPanel);
    type.Method("ShowCarPanelFirstTime", &M::ShowCarPanelFirstTime);
    type.Method("OffPanel", &M::OffPanel);
    type.Method("CarPanelOff", &M::CarPanelOff);
    type.Method("GivemeMyCar", &M::GivemeMyCar);
    type.Method("CarInstantiateNow", &M::CarInstantiateNow);
    type.Method("CarInstantiateDone", &M::CarInstantiateDone);
    type.Method("ForMobileCars", &M::ForMobileCars);
    type.Method("CarMobile", &M::CarMobile);
    type.Method("ShowInter", &M::ShowInter);
    type.Method("LoadInter", &M::LoadInter);
    type.Method("SetCarok", &M::SetCarok);
    type.Method("offimage", &M::offimage);
}

namespace {

constexpr int kAdvertBreakMs = 1000;
constexpr int kAfterSpawnReloadMs = 1500;
constexpr int kMapReloadMs = 2000;
constexpr float kDrivingAngularDrag = 0.05f;
constexpr const char* kAdNetwork = "Admob";
constexpr const char* kOfferPlacement = "Get_Car_Oninter_By_RewardedPanel";
constexpr const char* kPhonePlacement = "Get_Car_OnVideo_Mobile";

// Both overloads accept null, so callers can pass scene references that were not filled in without
// checking them first.
void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetActive(Transform* transform, bool active) {
    if (transform) transform->gameObject().SetActive(active);
}

Transform* TransformOf(GameObject* object) {
    return object ? &object->transform() : nullptr;
}

bool IsActive(const GameObject* object) {
    return object && object->activeSelf();
}

VehicleProperties* PropertiesOf(GameObject* car) {
    return car ? car->GetComponent<VehicleProperties>() : nullptr;
}

void SetDriftScorer(GameObject& car, bool enabled) {
    if (auto* drift = car.GetComponent<DriftPhysics>()) drift->SetEnabled(enabled);
}

float OfferDelay() {
    return ZVK_Mediation::ZVK_Admob::SpecialOfferTime;
}

bool RewardedCloseShowsAdvert() {
    // Without an ads manager the panel keeps the manager's default.
    return ZVK_Mediation::ZVK_Admob::Inctance
               ? ZVK_Mediation::ZVK_Admob::Inctance->IsRewardedCloseAd
               : true;
}

void ReportRewardedAd(const char* placement) {
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, kAdNetwork,
                                  placement);
}

ZVK_UiManager* Ui() {
    return ZVK_UiManager::instance;
}
// Takes a pointer to a ZVK_UiManager member, which keeps the check for a missing UI in one place;
// the helpers below name the panel they want and get null when there is no UI.
GameObject* UiPanel(GameObject* ZVK_UiManager::*panel) {
    ZVK_UiManager* ui = Ui();
    return ui ? ui->*panel : nullptr;
}
GameObject* AdBreakPanel() {
    return UiPanel(&ZVK_UiManager::AdBrakepanel);
}
GameObject* BlankImage() {
    return UiPanel(&ZVK_UiManager::blankimage);
}
GameObject* DrivingControls() {
    return UiPanel(&ZVK_UiManager::controls);
}
GameObject* WalkingControls() {
    return UiPanel(&ZVK_UiManager::TpsControle);
}
// With no UI manager each lookup gives null, which counts as inactive, so the answer is false.
bool AnyScreenUp() {
    return IsActive(UiPanel(&ZVK_UiManager::Complete)) || IsActive(UiPanel(&ZVK_UiManager::Fail)) ||
           IsActive(UiPanel(&ZVK_UiManager::Pause)) || IsActive(UiPanel(&ZVK_UiManager::CallPanel));
}
void ShowHud() {
    if (Ui()) Ui()->ShowGamePlay();
}
void HideHud() {
    if (Ui()) Ui()->HideGamePlay();
}

GameObject* LevelTpsPlayer() {
    return ZVK_LevelManager::instace ? ZVK_LevelManager::instace->TpsPlayer : nullptr;
}

CarCamera* ChaseCamera(Transform* vehicleCamera) {
    // The level manager's camera takes precedence; the search below the vehicle camera is the
    // fallback when there is no level manager or it has none set.
    if (ZVK_LevelManager::instace && ZVK_LevelManager::instace->vehicleCamera)
        return ZVK_LevelManager::instace->vehicleCamera;
    return vehicleCamera ? vehicleCamera->gameObject().GetComponentInChildren<CarCamera>(true)
                         : nullptr;
}

bool MissionRunning() {
    return ZVK_OpenWorldManager::Instance && ZVK_OpenWorldManager::Instance->missionon;
}

// Exactly one of the two control sets is switched on, so they cannot both be showing after this
// call.
void ShowDrivingControls(bool driving) {
    SetActive(DrivingControls(), driving);
    SetActive(WalkingControls(), !driving);
}

}  // namespace

// --- lifetime ---

void ZVK_GameManager::Awake() {
    // Later Awake calls take over the static pointer, so the newest manager is the one others see.
    Instance = this;
    CallForPanel();
    engine::Log::Error("Special Offer Time " + std::to_string(static_cast<int>(OfferDelay())));
}

void ZVK_GameManager::Start() {
    // Must come first: the level's player replaces the field, and the navigation, arrow and dog
    // lines below all use it.
    if (GameObject* player = LevelTpsPlayer()) TPSPlayer = player;
    PointNavigationAt(TpsCameraComponent(), TransformOf(TPSPlayer));
    if (PointerArrow) PointerArrow->SetTarget(TransformOf(TPSPlayer));
    if (Dog && TPSPlayer) Dog->transform().SetPosition(TPSPlayer->transform().position());
}

void ZVK_GameManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so a manager that has since taken over
    // in its own Awake is not lost.
    if (Instance == this) Instance = nullptr;
}

void ZVK_GameManager::Update() {
    // Traffic is centred on the camera in use; any status other than CarDriving uses the walking
    // camera.
    Transform* followed = TpsStatus == PlayerStatus::CarDriving ? VehicleCamera : TpsCamera;
    if (TrafficSpawn && followed) TrafficSpawn->SetPosition(followed->position());

    // In free mode a mission has to be running; outside it, level mode 0 itself counts as one.
    const bool missionOnNow =
        PrefsManager::IsFreeMode() ? MissionRunning() : PrefsManager::GetLevelMode() == 0;
    if (!missionOnNow || !DefultMapath) return;
    // This tests for "not walking", while the traffic line tests for "driving", so a status that
    // is neither would use the car here and the walking camera there.
    GameObject* mover = TpsStatus != PlayerStatus::ThirdPerson ? CurrentCar : TPSPlayer;
    if (mover) DefultMapath->transform().SetPosition(mover->transform().position());
}

// --- walking and driving ---

void ZVK_GameManager::GetInVehicle() {
    RunAsync(GetInVehicleRoutine());
}

void ZVK_GameManager::GetOutVehicle() {
    RunAsync(GetOutVehicleRoutine());
}

void ZVK_GameManager::GetOutVehicleForInstantiate() {
    RunAsync(GetOutForInstantiateRoutine());
}

void ZVK_GameManager::SartEngein() {
    if (!CurrentCar) return;
    // This flips the engine rather than setting it, so a second call undoes the first.
    // GetInVehicleRoutine and GetOutVehicleRoutine each call it once.
    if (auto* controller = CurrentCar->GetComponent<CarController>()) controller->ToggleEngine();
}

engine::Routine ZVK_GameManager::GetInVehicleRoutine() {
    // Held in a local because CurrentCar can be replaced during the wait below; the camera and
    // navigation must still be aimed at the car that was entered.
    GameObject* car = CurrentCar;
    if (!car) co_return;
    SartEngein();
    Time::SetTimeScale(1.0f);
    SetActive(BlankImage(), true);
    // The blank image is up while cameras and controls change over; offimage takes it down after
    // kBlankImageSeconds.
    Invoke("offimage", kBlankImageSeconds);
    ShowDrivingControls(true);
    if (auto* body = car->GetComponent<Rigidbody>()) body->angularDrag = kDrivingAngularDrag;

    VehicleProperties* properties = PropertiesOf(car);
    if (!properties) co_return;  // the player stays on foot behind the driving controls
    properties->SetEnabled(true);
    SetDriftScorer(*car, true);
    properties->GetInCarForDrive();
    SetActive(TPSPlayer, false);
    SetActive(Dog, false);
    SetActive(TpsCamera, false);
    SetActive(VehicleCamera, true);
    // Raised before TpsStatus changes, so listeners should go by the argument and not read the
    // field.
    RaiseInteraction(PlayerStatus::CarDriving);

    co_await engine::Delay{kSwitchDelayMs};
    // Changes only after the wait. Until then Update still follows the walking camera, and
    // SpawnCar still treats the player as being on foot.
    TpsStatus = PlayerStatus::CarDriving;
    if (CarCamera* chase = ChaseCamera(VehicleCamera)) chase->SetTarget(car);
    PointNavigationAt(VehicleCameraComponent(), &car->transform());
    if (PointerArrow) PointerArrow->SetTarget(&car->transform());
}

engine::Routine ZVK_GameManager::GetOutVehicleRoutine() {
    Time::SetTimeScale(1.0f);
    SartEngein();
    SetActive(BlankImage(), true);
    ShowDrivingControls(false);
    Invoke("offimage", kBlankImageSeconds);
    SetActive(TPSPlayer, true);
    SetActive(Dog, true);
    SetActive(TpsCamera, true);
    SetActive(VehicleCamera, false);
    if (VehicleProperties* properties = PropertiesOf(CurrentCar)) {
        // The exit runs while the component is still enabled; it is switched off just after, along
        // with the drift scorer.
        properties->GetOutVehicle();
        properties->SetEnabled(false);
        SetDriftScorer(*CurrentCar, false);
    }
    PlaceOnExitPoint();
    // Has to follow PlaceOnExitPoint, because it copies the position the player was just given.
    if (Dog && TPSPlayer) Dog->transform().SetPosition(TPSPlayer->transform().position());
    if (PointerArrow) PointerArrow->SetTarget(TransformOf(TPSPlayer));
    RaiseInteraction(PlayerStatus::ThirdPerson);

    co_await engine::Delay{kSwitchDelayMs};
    // As on entry, the status follows the wait, and navigation is moved back to the walking camera
    // and player with it.
    TpsStatus = PlayerStatus::ThirdPerson;
    PointNavigationAt(TpsCameraComponent(), TransformOf(TPSPlayer));
    ShowInter();
}

// A shorter exit for swapping cars. It leaves the controls, arrow and navigation alone, since
// SpawnBesideCurrentCar calls GetInVehicle straight afterwards and that sets them for the new car.
engine::Routine ZVK_GameManager::GetOutForInstantiateRoutine() {
    SetActive(BlankImage(), true);
    VehicleProperties* properties = PropertiesOf(CurrentCar);
    if (properties) properties->IsCarOnintersial = false;
    Invoke("offimage", kBlankImageSeconds);
    SetActive(TPSPlayer, true);
    SetActive(TpsCamera, true);
    SetActive(VehicleCamera, false);
    if (properties) {
        properties->GetOutVehicle();
        properties->SetEnabled(false);
        SetDriftScorer(*CurrentCar, false);
    }
    PlaceOnExitPoint();
    RaiseInteraction(PlayerStatus::ThirdPerson);

    // SpawnBesideCurrentCar replaces CurrentCar as soon as this wait begins, so all work on the
    // old car must stay above this line.
    co_await engine::Delay{kSwitchDelayMs};
    // In a swap this has to run before the entry routine sets CarDriving; its wait is started
    // first, so the status ends as CarDriving.
    TpsStatus = PlayerStatus::ThirdPerson;
    Invoke("LoadInter", kLoadInterSeconds);
}

void ZVK_GameManager::PlaceOnExitPoint() {
    VehicleProperties* properties = PropertiesOf(CurrentCar);
    // With no car, properties or exit point, the player stays where they were.
    if (!TPSPlayer || !properties || !properties->TpsPosition) return;
    Transform& exit = *properties->TpsPosition;
    TPSPlayer->transform().SetPosition(exit.position());
    // Only the heading is taken, so a car on a slope does not leave the player tilted: an exit
    // turned (10, 90, 5) gives (0, 90, 0).
    TPSPlayer->transform().SetEulerAngles(Vector3(0.0f, exit.eulerAngles().y, 0.0f));
}

void ZVK_GameManager::RaiseInteraction(PlayerStatus status) {
    if (OnVehicleInteraction) OnVehicleInteraction(status);
}

// The HUD takes both camera and player, the map controller only the player. Null is passed on as
// it is, which clears the old target.
void ZVK_GameManager::PointNavigationAt(Camera* camera, Transform* player) {
    if (hud) {
        hud->playerCamera = camera;
        hud->playerTransform = player;
    }
    if (MapController) MapController->playerTransform = player;
}

Camera* ZVK_GameManager::TpsCameraComponent() const {
    return TpsCamera ? TpsCamera->gameObject().GetComponent<Camera>() : nullptr;
}

Camera* ZVK_GameManager::VehicleCameraComponent() const {
    // The camera sits on the vehicle camera object or below it, so children are searched too,
    // unlike the walking camera.
    return VehicleCamera ? VehicleCamera->gameObject().GetComponentInChildren<Camera>(true)
                         : nullptr;
}

// --- full-screen map ---

void ZVK_GameManager::OpenBigMap() {
    RunAsync(OpenBigMapRoutine());
}

engine::Routine ZVK_GameManager::OpenBigMapRoutine() {
    // The map opens only once the advert break has finished; the next advert is requested 2000 ms
    // after that, with the map already up.
    co_await AdvertConventions::AdvertBreak(AdBreakPanel());
    SetActive(BigMap, true);
    if (BigMapCamera) BigMapCamera->SetEnabled(true);
    if (MapController) MapController->OpenFullScreenMap();
    HideHud();
    co_await engine::Delay{kMapReloadMs};
    AdvertConventions::ReloadInterstitial();
}

void ZVK_GameManager::OffBigMap() {
    SetActive(BigMap, false);
    if (BigMapCamera) BigMapCamera->SetEnabled(false);
    // The check lets this be called when the full-screen map is not open, without closing it
    // twice.
    if (MapController && MapController->fullScreenOpen()) MapController->CloseFullScreenMap();
    ShowHud();
    // The rest resets the walking player's pose and phone, so without a player there is nothing
    // left to do.
    if (!TPSPlayer) return;
    if (auto* animator = TPSPlayer->GetComponentInChildren<engine::Animator>(true))
        animator->SetBool("SitBike", false);
    if (auto* phone = TPSPlayer->GetComponent<PlayerPhone>()) phone->PutDown();
}

// --- car offer ---

void ZVK_GameManager::CallForPanel() {
    // The flag means that an offer timer is pending. Further calls are dropped, so several paths
    // can ask for the next offer without stacking timers.
    if (isAlreadyMissionOnInvoke) return;
    isAlreadyMissionOnInvoke = true;
    Invoke("ShowCarPanelFirstTime", OfferDelay());
}

int ZVK_GameManager::PickPanel(int roll) const {
    int page = roll;
    if (TpsStatus == PlayerStatus::CarDriving && page == PrefsManager::GetSelectedPlayerValue())
        ++page;
    // The driven car's page may be the last one: the next page is then the first.
    const int pages = static_cast<int>(AllCarsPanels.size());
    // While driving, the page of the selected car is skipped. With 5 pages and car 4 selected, a
    // roll of 4 becomes 5 and wraps to 0; a roll of 2 stays 2. An empty list gives 0, which also
    // avoids a modulo by zero.
    return pages > 0 ? page % pages : 0;
}

void ZVK_GameManager::ShowPage() {
    SetActive(CarPanelBase, true);
    for (GameObject* page : AllCarsPanels) SetActive(page, false);
    if (AllCarsPanels.empty()) return;
    const int pages = static_cast<int>(AllCarsPanels.size());
    PanelNo = PickPanel(world().random().Range(0, pages));
    SetActive(AllCarsPanels[static_cast<size_t>(PanelNo)], true);
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) ads->hideBigBanner();
    // The page number doubles as the car number: GivemeMyCar reads it back later and uses it as an
    // index into Cars.
    PrefsManager::SetCurrentCarOnVideo(PanelNo);
}

bool ZVK_GameManager::PhoneOpen() const {
    const PlayerPhone* phone = TPSPlayer ? TPSPlayer->GetComponent<PlayerPhone>() : nullptr;
    return phone && phone->IsOpen();
}

bool ZVK_GameManager::PlayerBusyInFreeMode() const {
    return PhoneOpen() || MissionRunning() || AnyScreenUp();
}

void ZVK_GameManager::ShowCarPanelFirstTime() {
    // Cleared before anything else, or the CallForPanel calls below would return at once and no
    // later offer would be timed.
    isAlreadyMissionOnInvoke = false;
    if (PrefsManager::IsFreeMode()) {
        ShowPage();
        // A busy player has the page withdrawn in the same call, and the offer is tried again
        // after another OfferDelay. If the page stays up, no timer runs until it is closed or a
        // car is taken.
        if (PlayerBusyInFreeMode()) {
            CallForPanel();
            OffPanel();
        }
        Time::SetTimeScale(1.0f);
        return;
    }
    // Returning here starts no new timer, so the chain of offers stops in those modes.
    if (PrefsManager::GetLevelMode() != 0) return;  // other level modes get no offers
    ShowPage();
    // Never over a level's complete or fail screen either: it would cover their buttons.
    if (PhoneOpen() || AnyScreenUp()) {
        CallForPanel();
        OffPanel();
    }
}

void ZVK_GameManager::HidePanels() {
    SetActive(CarPanelBase, false);
    for (GameObject* page : AllCarsPanels) SetActive(page, false);
}

void ZVK_GameManager::OffPanel() {
    // Hides without starting the next timer, unlike CarPanelOff; the callers in
    // ShowCarPanelFirstTime have already started it.
    HidePanels();
}

void ZVK_GameManager::CarPanelOff() {
    // ShowInter only starts its routine, so the panels below are hidden at once and do not wait
    // for the advert.
    if (RewardedCloseShowsAdvert()) ShowInter();
    HidePanels();
    CallForPanel();
    Invoke("LoadInter", kLoadInterSeconds);
    Time::SetTimeScale(1.0f);
}

void ZVK_GameManager::GivemeMyCar() {
    CarInstantiateNow(PrefsManager::GetCurrentCarOnVideo());
}

void ZVK_GameManager::CarInstantiateNow(int lValue) {
    RunAsync(CarInstantiateNowRoutine(lValue));
}

engine::Routine ZVK_GameManager::CarInstantiateNowRoutine(int lValue) {
    AdvertConventions::ReloadInterstitial();
    // Stored before the break because CarInstantiateDoneRoutine takes no argument and reads the
    // number back from the preferences.
    PrefsManager::SetCurrentCarOnVideo(lValue);
    co_await AdvertConventions::AdvertBreak(AdBreakPanel());
    CarInstantiateDone();
    ReportRewardedAd(kOfferPlacement);
}

void ZVK_GameManager::CarInstantiateDone() {
    RunAsync(CarInstantiateDoneRoutine());
}

engine::Routine ZVK_GameManager::CarInstantiateDoneRoutine() {
    // If the list has no such car, nothing spawns, but the panel still closes and the next offer
    // is still timed.
    SpawnCar(CarTemplate(Cars, PrefsManager::GetCurrentCarOnVideo(), "Cars"));
    Time::SetTimeScale(1.0f);
    HidePanels();
    CallForPanel();
    ClosePlayerPhone();
    co_await engine::Delay{kAfterSpawnReloadMs};
    AdvertConventions::ReloadInterstitial();
}

// --- phone cars ---

void ZVK_GameManager::ForMobileCars(int lValue) {
    RunAsync(ForMobileCarsRoutine(lValue));
}

engine::Routine ZVK_GameManager::ForMobileCarsRoutine(int lValue) {
    AdvertConventions::ReloadInterstitial();
    // Phone cars have their own stored number and their own template list, so ordering one leaves
    // the offer's stored choice alone.
    PrefsManager::SetMobileCar(lValue);
    co_await AdvertConventions::AdvertBreak(AdBreakPanel());
    CarMobile();
    ReportRewardedAd(kPhonePlacement);
}

void ZVK_GameManager::CarMobile() {
    RunAsync(CarMobileRoutine());
}

engine::Routine ZVK_GameManager::CarMobileRoutine() {
    Time::SetTimeScale(1.0f);
    SpawnCar(CarTemplate(ForMobileCar, PrefsManager::GetMobileCar(), "ForMobileCar"));
    ClosePlayerPhone();
    engine::AudioListener::SetVolume(1.0f);
    co_await engine::Delay{kAfterSpawnReloadMs};
    AdvertConventions::ReloadInterstitial();
    // Runs 1500 ms after the spawn and removes whatever speed and spin the car has gathered by
    // then.
    SetCarok();
}

// --- spawning ---

GameObject* ZVK_GameManager::CarTemplate(const std::vector<GameObject*>& templates, int number,
                                         const char* listName) const {
    // Covers a negative number, one past the end and an empty slot alike: number 5 in a list of 5
    // gives the warning and null, which SpawnCar ignores.
    if (number >= 0 && number < static_cast<int>(templates.size()) &&
        templates[static_cast<size_t>(number)])
        return templates[static_cast<size_t>(number)];
    engine::Log::Warning("ZVK_GameManager on " + gameObject().Path() + ": " + listName +
                         " has no car number " + std::to_string(number) + "; nothing spawns");
    return nullptr;
}

void ZVK_GameManager::SpawnCar(GameObject* carTemplate) {
    if (!carTemplate) return;
    // On foot, the car is left for the player to walk to; while driving, the player is moved into
    // it. Any other status spawns nothing.
    if (TpsStatus == PlayerStatus::ThirdPerson) {
        SpawnBesidePlayer(*carTemplate);
    } else if (TpsStatus == PlayerStatus::CarDriving) {
        SpawnBesideCurrentCar(*carTemplate);
    }
}

void ZVK_GameManager::SpawnBesidePlayer(GameObject& carTemplate) {
    GameObject& copy = world().Instantiate(carTemplate);
    // Without this marker, the copy stays where Instantiate put it.
    if (DefaultCarPositionInTps) {
        copy.transform().SetPositionAndRotation(DefaultCarPositionInTps->position(),
                                                DefaultCarPositionInTps->rotation());
    }
    // CurrentCar is left unchanged, because the player has not entered this car; SetCarok finds it
    // through this field.
    DefaultRewardedCar = &copy;
    if (VehicleProperties* properties = copy.GetComponent<VehicleProperties>()) {
        properties->SetEnabled(true);
        properties->IsCarOnintersial = false;
        SetActive(properties->ConeEffect, false);
    }
    // A kinematic body ignores forces, so this hands the car over to physics.
    if (auto* body = copy.GetComponent<Rigidbody>()) body->isKinematic = false;
}

void ZVK_GameManager::SpawnBesideCurrentCar(GameObject& carTemplate) {
    GetOutVehicleForInstantiate();  // runs up to its 50 ms wait, which ends before the entry's
    GameObject& copy = world().Instantiate(carTemplate);
    if (CurrentCar) {
        const Transform& old = CurrentCar->transform();
        // Minus `right` puts the copy on the old car's left with the same heading. For a car at
        // the origin whose right is +x, that is kSwapSideDistance along -x.
        copy.transform().SetPositionAndRotation(old.position() - old.right() * kSwapSideDistance,
                                                old.rotation());
    }
    DefaultRewardedCar = &copy;
    // Must follow the position lines, which read the old car, and come before GetInVehicle, which
    // enters whatever CurrentCar names.
    CurrentCar = &copy;
    if (VehicleProperties* properties = copy.GetComponent<VehicleProperties>()) {
        properties->SetEnabled(true);
        properties->IsCarOnintersial = false;
    }
    if (auto* shadow = copy.GetComponent<ZVK_CarShadow>()) shadow->ombrePlane = defultShadow;
    GetInVehicle();
}

void ZVK_GameManager::ClosePlayerPhone() {
    if (auto* phone = TPSPlayer ? TPSPlayer->GetComponent<PlayerPhone>() : nullptr)
        phone->OffMobile();
}

// --- adverts and small steps ---

void ZVK_GameManager::ShowInter() {
    RunAsync(ShowInterRoutine());
}

engine::Routine ZVK_GameManager::ShowInterRoutine() {
    // Kept across the wait, so the panel that was shown is the one that gets hidden.
    GameObject* panel = AdBreakPanel();
    SetActive(panel, true);
    co_await engine::Delay{kAdvertBreakMs};
    AdvertConventions::ShowInterstitial();
    // Loads the next advert a little after this one was asked for, so that another is on its way
    // for the next break.
    Invoke("LoadInter", kLoadInterSeconds);
    SetActive(panel, false);
}

void ZVK_GameManager::LoadInter() {
    AdvertConventions::ReloadInterstitial();
}

void ZVK_GameManager::SetCarok() {
    if (!DefaultRewardedCar) return;
    if (auto* body = DefaultRewardedCar->GetComponent<Rigidbody>()) {
        // Both are cleared, since a car with only its linear speed removed would go on spinning.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
}

void ZVK_GameManager::offimage() {
    SetActive(BlankImage(), false);
}
