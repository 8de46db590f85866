/*
 * Turns a camera's settings and its object's transform into matrices, and uses them to convert
 * points between world, viewport and screen, to test boxes for visibility and to hand the view to
 * the render backend. Nothing is cached: each call reads the fields, target size and transform as
 * they stand, so a change takes effect at once. The world-to-viewport path goes through the
 * matrices, while the way back is worked out directly from the field of view or orthographic size,
 * so the two must be kept in agreement.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// The target texture and the aspect override are not registered, so reflection does not see them.
HT_REFLECT(Camera, Component) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("backgroundColor", &Camera::backgroundColor);
}

namespace {

bool IsLive(const Camera& camera) {
    return camera.isActiveAndEnabled() && !camera.destroyed();
}

}  // namespace

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // A tagged object whose camera is missing, disabled or destroyed is passed over and the search
    // goes on to the next.
    for (GameObject* object : world->FindGameObjectsWithTag(kMainCameraTag)) {
        Camera* camera = object->GetComponent<Camera>();
        if (camera && IsLive(*camera)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    if (World* world = World::Current())
        for (Camera* camera : world->FindObjectsOfType<Camera>())
            if (IsLive(*camera)) cameras.push_back(camera);
    // A stable sort keeps cameras of equal depth in the order the world listed them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Device::Facts().screenWidth;
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Device::Facts().screenHeight;
}

float Camera::aspect() const {
    if (aspectOverride_) return *aspectOverride_;
    const int height = pixelHeight();
    // A target of no height gives 1 rather than a division by zero.
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic)
        return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // With a size of 5 and an aspect of 1.5 the half width is 7.5, so the view is 15 by 10 world
    // units.
    const float halfWidth = orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
}

// Scale is left out: a scaled camera object does not zoom the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    // The z flip joins the object's +z forward to the eye space's -z: a point 5 units ahead has an
    // eye z of -5.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()) *
           Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector4 eye = worldToCameraMatrix() * Vector4(position.x, position.y, position.z, 1.0f);
    const Vector4 clip = projectionMatrix() * eye;
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    // Clip coordinates of -1..1 become 0..1. For a point behind the eye z comes out negative, and
    // in perspective its x and y are mirrored, so check z before using them.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return {position.x * static_cast<float>(pixelWidth()),
            position.y * static_cast<float>(pixelHeight()), position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const float width = static_cast<float>(std::max(pixelWidth(), 1));
    const float height = static_cast<float>(std::max(pixelHeight(), 1));
    return {position.x / width, position.y / height, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const float ndcX = position.x * 2.0f - 1.0f;
    const float ndcY = position.y * 2.0f - 1.0f;
    const float distance = position.z;
    float halfHeight = orthographicSize;
    // In perspective the view widens with distance: at 60 degrees and 10 units away the half
    // height is 10 * tan(30°), about 5.77. An orthographic view keeps its half height at any
    // distance.
    if (!orthographic) halfHeight = distance * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * aspect();
    const Transform& t = transform();
    return t.position() + t.right() * (ndcX * halfWidth) + t.up() * (ndcY * halfHeight) +
           t.forward() * distance;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// The box is tested against the six planes of the clip volume (taken from the rows of the
// world-to-clip matrix); a box wholly behind any plane is out of view.
bool Camera::CanSee(const Bounds& bounds, int layer) const {
    return DrawsLayer(layer) && frustum().Overlaps(bounds);
}

bool Camera::DrawsLayer(int layer) const {
    // A layer outside 0..31 skips the mask, which is how CanSee's default of -1 ignores layers. A
    // mask of 5 (bits 0 and 2) draws layer 2 but not layer 1.
    return layer < 0 || layer >= 32 || (cullingMask & (1 << layer)) != 0;
}

ViewFrustum Camera::frustum() const {
    return ViewFrustum(projectionMatrix() * worldToCameraMatrix());
}

void Camera::Render() {
    world().Service<RenderSystem>().backend().RenderCamera(*this, targetTexture);
}

}  // namespace engine
