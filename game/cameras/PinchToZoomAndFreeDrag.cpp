/*
 * Turns touches, the wheel and the mouse into changes of one camera's orthographic size and
 * position. Enabling resets the view and hands the camera to the minimap; after that Update runs
 * the four input handlers each frame, and the finger count decides which of them act. Both zoom
 * paths end in SetSize, both drag paths in Pan, and the drags share lastTouchPosition and
 * isDragging.
 */
#include "game/cameras/PinchToZoomAndFreeDrag.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "packages/navigation/MinimapCanvasController.h"

using engine::Input;
using engine::Mathf;
using engine::Vector2;

HT_REFLECT(PinchToZoomAndFreeDrag, engine::Component) {
    using M = PinchToZoomAndFreeDrag;
    type.Field("CameraPosition", &M::CameraPosition);
    type.Field("mainCamera", &M::mainCamera);
    type.Field("zoomSpeed", &M::zoomSpeed);
    type.Field("minCameraSize", &M::minCameraSize);
    type.Field("maxCameraSize", &M::maxCameraSize);
    type.Field("dragSpeed", &M::dragSpeed);
    type.Field("wheelZoomStep", &M::wheelZoomStep);
    type.Field("lastTouchPosition", &M::lastTouchPosition);
    type.Field("isDragging", &M::isDragging);
    type.Method("restPosiotn", &M::restPosiotn);
}

namespace {
constexpr int kLeftMouseButton = 0;
}

void PinchToZoomAndFreeDrag::OnEnable() {
    restPosiotn();
    ShowOnTheMinimap();
}

// The minimap whose full-screen map this is draws what this camera sees, markers included.
void PinchToZoomAndFreeDrag::ShowOnTheMinimap() {
    if (!mainCamera) return;
    for (MinimapCanvasController* minimap :
         world().FindObjectsOfType<MinimapCanvasController>(true))
        if (minimap->fullScreenMap == &gameObject()) minimap->fullScreenCamera = mainCamera;
}

void PinchToZoomAndFreeDrag::restPosiotn() {
    // Checked here as well as in Update, because this method can also be called by name through
    // reflection.
    if (!mainCamera) return;
    // Without a CameraPosition the camera stays where it is but still zooms out.
    if (CameraPosition) mainCamera->transform().SetPosition(CameraPosition->position());
    mainCamera->orthographicSize = maxCameraSize;
}

void PinchToZoomAndFreeDrag::Update() {
    if (!mainCamera) return;
    Zoom();
    WheelZoom();
    Drag();
    MouseDrag();
}

void PinchToZoomAndFreeDrag::SetSize(float size) {
    // Has no null check of its own and relies on the one in Update.
    mainCamera->orthographicSize = Mathf::Clamp(size, minCameraSize, maxCameraSize);
}

void PinchToZoomAndFreeDrag::Zoom() {
    if (Input::touchCount() != 2) return;
    const engine::Touch a = Input::GetTouch(0);
    const engine::Touch b = Input::GetTouch(1);
    // Subtracting each finger's movement gives the gap in the previous frame, so no pinch state
    // has to be kept.
    const float before =
        Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vector2::Distance(a.position, b.position);
    // Fingers going from 200 to 300 apart in a 0.02 s frame at zoomSpeed 0.1 give 1 - 100 * 0.1 *
    // 0.02 = 0.8, so a size of 2000 becomes 1600.
    const float factor = 1.0f - (now - before) * zoomSpeed * engine::Time::deltaTime();
    SetSize(factor * mainCamera->orthographicSize);
}

// A wheel step away from the player zooms in, as spreading the fingers does.
void PinchToZoomAndFreeDrag::WheelZoom() {
    const float steps = Input::mouseScrollDelta().y;
    if (steps == 0.0f) return;
    // One step of +1 at the default 0.1 takes a size of 1500 to 1350.
    SetSize((1.0f - steps * wheelZoomStep) * mainCamera->orthographicSize);
}

void PinchToZoomAndFreeDrag::Drag() {
    if (Input::touchCount() != 1) return;
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        lastTouchPosition = touch.position;
        isDragging = true;
    } else if (touch.phase == engine::TouchPhase::Moved && isDragging) {
        Pan(touch.position);
    }
}

// Without fingers on the screen the left mouse button drags like one.
void PinchToZoomAndFreeDrag::MouseDrag() {
    if (Input::touchCount() != 0) return;
    const Vector2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(kLeftMouseButton)) {
        lastTouchPosition = pointer;
        isDragging = true;
    } else if (Input::GetMouseButton(kLeftMouseButton) && isDragging) {
        if (pointer != lastTouchPosition) Pan(pointer);
    } else {
        // This also ends a finger drag, since Drag does not clear the flag when the finger lifts.
        isDragging = false;
    }
}

// The map follows the finger: the camera moves the other way, its height unchanged.
void PinchToZoomAndFreeDrag::Pan(Vector2 position) {
    engine::Transform& camera = mainCamera->transform();
    engine::Vector3 at = camera.position();
    // Screen y maps to world z because the camera looks down. A move of 50 to the right at
    // dragSpeed 0.1 shifts the camera by -5 in x.
    at.x -= (position.x - lastTouchPosition.x) * dragSpeed;
    at.z -= (position.y - lastTouchPosition.y) * dragSpeed;
    camera.SetPosition(at);
    lastTouchPosition = position;
}
