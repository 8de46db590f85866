#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The full-screen map's camera control, on the map's panel: two fingers pinch the
// orthographic top-down camera's size between minCameraSize and maxCameraSize (spreading
// zooms in), one finger drags it over the town. The mouse does the same on a desktop: the
// wheel zooms within the same limits and a left-button drag pans. Each opening starts at
// CameraPosition, zoomed out. The minimap whose full-screen map it sits on shows this camera's
// view.
class PinchToZoomAndFreeDrag : public engine::Component {
  public:
    engine::Transform* CameraPosition = nullptr;
    engine::Camera* mainCamera = nullptr;
    float zoomSpeed = 0.1f;
    float minCameraSize = 1000.0f;
    float maxCameraSize = 2000.0f;
    float dragSpeed = 0.1f;
    float wheelZoomStep = 0.1f;  // size fraction per wheel step
    engine::Vector2 lastTouchPosition;
    bool isDragging = false;

    // Back to CameraPosition, zoomed out.
    void restPosiotn();

    void OnEnable() override;
    void Update() override;

  private:
    void ShowOnTheMinimap();
    void Zoom();
    void WheelZoom();
    void Drag();
    void MouseDrag();
    void Pan(engine::Vector2 position);
    void SetSize(float size);
};
