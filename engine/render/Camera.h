#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/ViewFrustum.h"

namespace engine {

class RenderTexture;

// A view of the world from its object's position, looking along its forward (+z) axis.
// Screen points are in pixels from the bottom-left corner of the target (the render texture,
// or the device screen) with z = distance in front of the camera; viewport points are the
// same in 0..1.
class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;             // cameras draw in increasing depth order
    int cullingMask = -1;           // layers drawn, one bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    RenderTexture* targetTexture = nullptr;  // not owned; null draws to the screen

    // The first enabled camera on an active object tagged "MainCamera"; null if none.
    static Camera* main();
    // Every enabled camera on an active object, in drawing (depth) order.
    static std::vector<Camera*> allCameras();

    // Width over height: the target's unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;  // OpenGL clip space
    // World to eye space; eye space looks down -z, as OpenGL's does.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;

    // Whether any part of the box is inside the view volume (and on a layer this camera draws
    // when `layer` is given).
    bool CanSee(const Bounds& bounds, int layer = -1) const;
    // The same test in two halves, for many boxes against one view: build the frustum once.
    bool DrawsLayer(int layer) const;
    ViewFrustum frustum() const;

    // Draws the view now into targetTexture (or the screen).
    void Render();

  private:
    std::optional<float> aspectOverride_;
};

}  // namespace engine
