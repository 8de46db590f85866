/*
 * Renders a top-down camera into a texture that the small and full-screen map images share, and
 * places a UI marker for each navigation element shown on the map in use. Each LateUpdate builds
 * one MinimapProjection and hands it to both camera and markers, so the icons line up with the
 * picture under them. Zooming and dragging only change stored values, which the next projection
 * reads. The texture, the markers and a camera made here are taken down in OnDestroy.
 */
#include "packages/navigation/MinimapCanvasController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "packages/navigation/EdgeClamp.h"
#include "packages/navigation/HudNavigationElement.h"
#include "packages/navigation/HudNavigationSystem.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Passes null through, so callers may hand in an image that is not set.
engine::RectTransform* RectOf(const engine::Component* component) {
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

MinimapCanvasController::MinimapCanvasController() = default;
// Defined where RenderTexture is a complete type, which texture_ needs in order to delete it.
MinimapCanvasController::~MinimapCanvasController() = default;

void MinimapCanvasController::Awake() {
    // The floor of 1 keeps a zero or negative textureSize from asking for an empty texture.
    texture_ = std::make_unique<engine::RenderTexture>(Mathf::Max(textureSize, 1),
                                                       Mathf::Max(textureSize, 1));
    texture_->readBack = false;  // the UI shows it from the GPU
    // The images refer to the texture by name, so the registered name and the one given to both
    // images must be the same.
    world().Service<engine::RenderSystem>().RegisterRenderTexture(textureName, texture_.get());
    if (mapImage) mapImage->texture = textureName;
    if (fullScreenImage) fullScreenImage->texture = textureName;
    SetZoomLevel(zoomLevel);
    fullScreenSize_ = fullScreenMaxSize;
    // Comes after the texture is made, because the camera may take it as its target.
    EnsureCamera();
}

void MinimapCanvasController::OnDestroy() {
    DropAllMarkers();
    // Unlike the lookup in Awake, this one allows for a missing render system, so teardown goes on
    // without it.
    if (auto* render = world().FindService<engine::RenderSystem>())
        render->UnregisterRenderTexture(textureName, texture_.get());
    if (!minimapCamera || minimapCamera->destroyed()) return;
    // A camera supplied from outside outlives this component and would keep pointing at a freed
    // texture. A target other than texture_ is left as it was.
    if (minimapCamera->targetTexture == texture_.get()) minimapCamera->targetTexture = nullptr;
    if (ownsCamera_) world().Destroy(minimapCamera->gameObject());
}

void MinimapCanvasController::EnsureCamera() {
    // Runs from Awake and again from every PlaceCamera, so a minimapCamera that has been set to
    // null is replaced.
    if (!minimapCamera) {
        engine::GameObject& object = world().CreateObject(textureName + " Camera");
        minimapCamera = &object.AddComponent<engine::Camera>();
        minimapCamera->clearFlags = engine::CameraClearFlags::SolidColor;
        ownsCamera_ = true;
    }
    minimapCamera->orthographic = true;
    // A target chosen beforehand is kept; only a camera without one gets texture_.
    if (!minimapCamera->targetTexture) minimapCamera->targetTexture = texture_.get();
}

// --- zoom levels ---

void MinimapCanvasController::SetZoomLevel(int level) {
    // The cast comes before the subtraction, so an empty list gives -1 rather than a huge unsigned
    // number. With three levels last is 2, so level 5 becomes 2 and level -1 becomes 0. For an
    // empty list the level is 0, and projection() does not index with it.
    const int last = static_cast<int>(zoomLevels.size()) - 1;
    zoomLevel = last < 0 ? 0 : Mathf::Clamp(level, 0, last);
}

void MinimapCanvasController::ZoomIn() {
    // Zooming in means a lower index, so zoomLevels has to run from the smallest half-height to
    // the largest.
    SetZoomLevel(zoomLevel - 1);
}

void MinimapCanvasController::ZoomOut() {
    SetZoomLevel(zoomLevel + 1);
}

// --- full-screen map ---

void MinimapCanvasController::OpenFullScreenMap() {
    fullScreenOpen_ = true;
    if (fullScreenMap) fullScreenMap->SetActive(true);
    // Every opening starts again on the player at the widest view, dropping any earlier drag or
    // zoom.
    RecentreFullScreenMap();
}

void MinimapCanvasController::CloseFullScreenMap() {
    fullScreenOpen_ = false;
    if (fullScreenMap) fullScreenMap->SetActive(false);
}

void MinimapCanvasController::ToggleFullScreenMap() {
    if (fullScreenOpen_)
        CloseFullScreenMap();
    else
        OpenFullScreenMap();
}

void MinimapCanvasController::RecentreFullScreenMap() {
    fullScreenSize_ = fullScreenMaxSize;
    Vector2 centre;
    // The map plane is world x and z, so the y of a map centre holds a world z. Without a player
    // the default centre is used, still held to the bounds.
    if (playerTransform) centre = {playerTransform->position().x, playerTransform->position().z};
    fullScreenCentre_ = ClampToBounds(centre);
}

void MinimapCanvasController::FullScreenZoomIn() {
    // The step multiplies the view's half-height, so it must be below 1 to zoom in. A step of 0.8
    // turns 100 into 80, and FullScreenZoomOut's 1 / 0.8 = 1.25 brings it back to 100 if no limit
    // was hit.
    ZoomFullScreenMap(fullScreenZoomStep);
}

void MinimapCanvasController::FullScreenZoomOut() {
    // A step near zero or below is ignored here, as its inverse would be unbounded or negative.
    if (fullScreenZoomStep > Mathf::Epsilon) ZoomFullScreenMap(1.0f / fullScreenZoomStep);
}

void MinimapCanvasController::ZoomFullScreenMap(float factor) {
    // Written as a negated test so that NaN is turned away along with zero and negative factors.
    if (!(factor > 0.0f)) return;
    fullScreenSize_ = Mathf::Clamp(fullScreenSize_ * factor, fullScreenMinSize, fullScreenMaxSize);
}

// The map follows the finger: dragging right brings what lies west into view.
void MinimapCanvasController::DragFullScreenMap(Vector2 screenDelta) {
    const engine::RectTransform* picture = RectOf(fullScreenImage);
    // Measured in screen points, like the touch deltas; without a picture the screen's height
    // stands in.
    const float pictureHeight =
        picture ? picture->ScreenRect().height : static_cast<float>(engine::Screen::height());
    if (pictureHeight <= 0.0f) return;
    // The picture's height covers twice the half-height. With a size of 200 and a picture 800
    // points high, one point is 0.5 world units, so dragging 100 points right moves the centre by
    // -50 in x.
    const float worldPerPoint = 2.0f * fullScreenSize_ / pictureHeight;
    fullScreenCentre_ = ClampToBounds(fullScreenCentre_ - screenDelta * worldPerPoint);
}

Vector2 MinimapCanvasController::ClampToBounds(Vector2 centre) const {
    // Sorting each axis lets the two corners be given in either order, since the clamp needs low
    // before high.
    const Vector2 low = Vector2::Min(mapBoundsMin, mapBoundsMax);
    const Vector2 high = Vector2::Max(mapBoundsMin, mapBoundsMax);
    return {Mathf::Clamp(centre.x, low.x, high.x), Mathf::Clamp(centre.y, low.y, high.y)};
}

void MinimapCanvasController::Update() {
    // When a fullScreenCamera is set, projection() takes the view from it and ignores the centre
    // and size that touches change.
    if (fullScreenOpen_ && touchControl && !fullScreenCamera) ReadTouches();
}

void MinimapCanvasController::ReadTouches() {
    const int count = engine::Input::touchCount();
    if (count == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        // One finger drags and two pinch; any other number of touches does nothing.
        if (touch.phase == engine::TouchPhase::Moved) DragFullScreenMap(touch.deltaPosition);
    } else if (count == 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        // Rebuilds last frame's spread from the deltas, so nothing has to be remembered between
        // frames. A spread growing from 100 to 200 gives a factor of 0.5, which halves the view's
        // size.
        const float before =
            Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Vector2::Distance(a.position, b.position);
        // Spreading the fingers zooms in: the view's size shrinks by the spread's ratio.
        if (before > Mathf::Epsilon && now > Mathf::Epsilon) ZoomFullScreenMap(before / now);
    }
}

// --- the view ---

engine::RectTransform* MinimapCanvasController::ActivePicture() const {
    return fullScreenOpen_ ? RectOf(fullScreenImage) : RectOf(mapImage);
}

engine::RectTransform* MinimapCanvasController::ActiveMarkerRoot() const {
    if (fullScreenOpen_)
        return fullScreenMarkerRoot ? fullScreenMarkerRoot : RectOf(fullScreenImage);
    // Without a root of their own, markers become children of the map picture itself.
    return markerRoot ? markerRoot : RectOf(mapImage);
}

MinimapProjection MinimapCanvasController::projection() const {
    MinimapProjection view;
    // Canvas units are used because marker offsets derived from this size go straight into
    // anchoredPosition.
    if (const engine::RectTransform* picture = ActivePicture())
        view.pictureSize = picture->CanvasRect().size();
    // A full-screen camera has the first say, then the dragged and zoomed full-screen view, then
    // the small map around the player. Only the small map can turn with the player; both
    // full-screen cases leave yawDegrees at its default.
    if (fullScreenOpen_ && fullScreenCamera) {
        const engine::Vector3 at = fullScreenCamera->transform().position();
        view.centre = {at.x, at.z};
        view.halfHeight = fullScreenCamera->orthographicSize;
        return view;
    }
    if (fullScreenOpen_) {
        view.centre = fullScreenCentre_;
        view.halfHeight = fullScreenSize_;
        return view;
    }
    // Relies on zoomLevel having been clamped to the list; an empty list falls back to a
    // half-height of 50.
    view.halfHeight = zoomLevels.empty() ? 50.0f : zoomLevels[zoomLevel];
    if (playerTransform) {
        const Vector3 player = playerTransform->position();
        view.centre = {player.x, player.z};
        if (rotateWithPlayer) view.yawDegrees = playerTransform->eulerAngles().y;
    }
    return view;
}

void MinimapCanvasController::LateUpdate() {
    // Clamps again each frame, because zoomLevel and zoomLevels are also exposed as fields and may
    // have changed without SetZoomLevel; projection() indexes with them next.
    SetZoomLevel(zoomLevel);
    const MinimapProjection view = projection();
    PlaceCamera(view);
    PlaceMarkers(view);
}

// Looking straight down, the camera's up is the view's heading, as on the map picture.
void MinimapCanvasController::PlaceCamera(const MinimapProjection& view) {
    EnsureCamera();
    // Height is counted from the player, so the camera keeps its distance as the player climbs or
    // descends.
    const float ground = playerTransform ? playerTransform->position().y : 0.0f;
    minimapCamera->transform().SetPositionAndRotation(
        {view.centre.x, ground + cameraHeight, view.centre.y},
        engine::Quaternion::Euler(90.0f, view.yawDegrees, 0.0f));
    minimapCamera->orthographicSize = view.halfHeight;
    // Reaches as far below the player as the camera is above. With cameraHeight 100 and the player
    // at y 20, the camera sits at 120 and sees down to -80.
    minimapCamera->farClipPlane = cameraHeight * 2.0f;
    // Matching the picture's shape keeps the image unstretched and the markers in place; a picture
    // without height is skipped to avoid dividing by zero.
    if (view.pictureSize.y > 0.0f)
        minimapCamera->SetAspect(view.pictureSize.x / view.pictureSize.y);
}

// --- markers ---

HudNavigationSystem* MinimapCanvasController::System() const {
    return navigationSystem ? navigationSystem : HudNavigationSystem::FindIn(world());
}

void MinimapCanvasController::PlaceMarkers(const MinimapProjection& view) {
    engine::RectTransform* root = ActiveMarkerRoot();
    // Cached markers are children of the old root, so they are dropped and made again under the
    // new one.
    if (root != markersParent_) DropAllMarkers();  // the map changed between small and full
    markersParent_ = root;
    std::vector<HudNavigationElement*> shown;
    if (HudNavigationSystem* system = System())
        for (HudNavigationElement* element : system->elements()) {
            // Reset first, because PlaceMarker returns early for elements it does not show and
            // sets the flags only when it does.
            element->minimapVisible_ = element->minimapClamped_ = false;
            if (!playerTransform) continue;  // nobody to centre the map on
            PlaceMarker(*element, view);
            if (element->minimapVisible_) shown.push_back(element);
        }
    // Also removes markers of elements that have left the system, since they no longer reach the
    // shown list; with no system at all, every marker goes.
    DropStaleMarkers(shown);
}

void MinimapCanvasController::PlaceMarker(HudNavigationElement& element,
                                          const MinimapProjection& view) {
    if (!element.showOnMinimap) return;
    Vector2 offset = view.ToMap(element.transform().position());
    const Vector2 clamped = ClampToEdge(offset, view);
    // ClampToEdge returns an offset inside the border unchanged, so any difference means the
    // element lies beyond it.
    if (clamped != offset) {
        if (!element.clampOnMinimap) return;
        offset = clamped;
        element.minimapClamped_ = true;
    }
    element.minimapVisible_ = true;
    element.minimapPosition_ = offset;
    // The read-outs above are already written, so they stay current even when there is no place to
    // put an icon.
    if (!markersParent_) return;
    engine::Image& marker = MarkerFor(element);
    marker.sprite = element.iconSprite;
    marker.color = element.iconColor;
    marker.GetComponent<engine::RectTransform>()->anchoredPosition = offset;
}

Vector2 MinimapCanvasController::ClampToEdge(Vector2 offset, const MinimapProjection& view) const {
    const Vector2 half = view.halfSize();
    if (circular) {
        // The circle fits the picture's shorter side. With a half size of (100, 80) and padding 10
        // the radius is 70, so offset (120, 90), which is 150 long, becomes (56, 42).
        const float radius = Mathf::Max(Mathf::Min(half.x, half.y) - edgePadding, 0.0f);
        return offset.magnitude() <= radius ? offset : EdgeClamp::ToCircleEdge(offset, radius);
    }
    const Vector2 inner{Mathf::Max(half.x - edgePadding, 0.0f),
                        Mathf::Max(half.y - edgePadding, 0.0f)};
    return EdgeClamp::IsInsideRectangle(offset, inner) ? offset
                                                       : EdgeClamp::ToRectangleEdge(offset, inner);
}

engine::Image& MinimapCanvasController::MarkerFor(const HudNavigationElement& element) {
    auto found = markers_.find(&element);
    if (found != markers_.end()) return *found->second;
    // Needs markersParent_ to be set, which PlaceMarker checks before calling.
    engine::GameObject& object =
        world().CreateObject(element.name() + " Marker", &markersParent_->gameObject());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = markerSize;
    auto& image = object.AddComponent<engine::Image>();
    image.raycastTarget = false;
    markers_.emplace(&element, &image);
    return image;
}

void MinimapCanvasController::DropStaleMarkers(const std::vector<HudNavigationElement*>& shown) {
    for (auto it = markers_.begin(); it != markers_.end();) {
        // The element is compared by address and not read through, so an entry can be dropped even
        // after its element is gone.
        if (std::find(shown.begin(), shown.end(), it->first) != shown.end()) {
            ++it;
            continue;
        }
        if (!it->second->destroyed()) world().Destroy(it->second->gameObject());
        // erase returns the next entry, which is why the iterator is advanced by hand only when a
        // marker is kept.
        it = markers_.erase(it);
    }
}

void MinimapCanvasController::DropAllMarkers() {
    // With an empty shown list every marker counts as stale.
    DropStaleMarkers({});
}

// Zoom steps and the map's open, close and recentre calls are bound by name; DragFullScreenMap and
// ZoomFullScreenMap, which take a delta or factor, are not.
HT_REFLECT(MinimapCanvasController, engine::Component) {
    type.Field("playerTransform", &MinimapCanvasController::playerTransform);
    type.Field("navigationSystem", &MinimapCanvasController::navigationSystem);
    type.Field("minimapCamera", &MinimapCanvasController::minimapCamera);
    type.Field("mapImage", &MinimapCanvasController::mapImage);
    type.Field("markerRoot", &MinimapCanvasController::markerRoot);
    type.Field("textureName", &MinimapCanvasController::textureName);
    type.Field("textureSize", &MinimapCanvasController::textureSize);
    type.Field("cameraHeight", &MinimapCanvasController::cameraHeight);
    type.Field("rotateWithPlayer", &MinimapCanvasController::rotateWithPlayer);
    type.Field("circular", &MinimapCanvasController::circular);
    type.Field("edgePadding", &MinimapCanvasController::edgePadding);
    type.Field("markerSize", &MinimapCanvasController::markerSize);
    type.Field("zoomLevels", &MinimapCanvasController::zoomLevels);
    type.Field("zoomLevel", &MinimapCanvasController::zoomLevel);
    type.Field("fullScreenMap", &MinimapCanvasController::fullScreenMap);
    type.Field("fullScreenImage", &MinimapCanvasController::fullScreenImage);
    type.Field("fullScreenMarkerRoot", &MinimapCanvasController::fullScreenMarkerRoot);
    type.Field("fullScreenMinSize", &MinimapCanvasController::fullScreenMinSize);
    type.Field("fullScreenMaxSize", &MinimapCanvasController::fullScreenMaxSize);
    type.Field("fullScreenZoomStep", &MinimapCanvasController::fullScreenZoomStep);
    type.Field("mapBoundsMin", &MinimapCanvasController::mapBoundsMin);
    type.Field("mapBoundsMax", &MinimapCanvasController::mapBoundsMax);
    type.Field("touchControl", &MinimapCanvasController::touchControl);
    type.Field("fullScreenCamera", &MinimapCanvasController::fullScreenCamera);
    type.Method("ZoomIn", &MinimapCanvasController::ZoomIn);
    type.Method("ZoomOut", &MinimapCanvasController::ZoomOut);
    type.Method("SetZoomLevel", &MinimapCanvasController::SetZoomLevel);
    type.Method("OpenFullScreenMap", &MinimapCanvasController::OpenFullScreenMap);
    type.Method("CloseFullScreenMap", &MinimapCanvasController::CloseFullScreenMap);
    type.Method("ToggleFullScreenMap", &MinimapCanvasController::ToggleFullScreenMap);
    type.Method("FullScreenZoomIn", &MinimapCanvasController::FullScreenZoomIn);
    type.Method("FullScreenZoomOut", &MinimapCanvasController::FullScreenZoomOut);
    type.Method("RecentreFullScreenMap", &MinimapCanvasController::RecentreFullScreenMap);
}
