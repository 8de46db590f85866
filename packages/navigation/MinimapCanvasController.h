#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "packages/navigation/MinimapProjection.h"

namespace engine {
class Camera;
class Image;
class RawImage;
class RectTransform;
class RenderTexture;
class Transform;
}  // namespace engine

class HudNavigationElement;
class HudNavigationSystem;

// The minimap: an orthographic camera above playerTransform renders the town into a render
// texture that mapImage shows, turned with the player's heading (rotateWithPlayer) or north
// up, and every registered navigation element gets a marker placed over the picture (kept at
// the edge when far, if the element asks). zoomLevels are the view's half heights in world
// units, picked by ZoomIn and ZoomOut.
//
// The full-screen map shows the same view bigger (fullScreenMap and its fullScreenImage),
// north up, starting on the player at its widest; it zooms between fullScreenMinSize and
// fullScreenMaxSize and pans by drags (one finger) and pinches (two fingers) while the view's
// centre stays within mapBoundsMin..mapBoundsMax (world x, z), unless fullScreenCamera says
// what it shows.
class MinimapCanvasController : public engine::Component {
  public:
    engine::Transform* playerTransform = nullptr;
    HudNavigationSystem* navigationSystem = nullptr;  // null: the world's
    engine::Camera* minimapCamera = nullptr;          // null: one is made
    engine::RawImage* mapImage = nullptr;
    engine::RectTransform* markerRoot = nullptr;  // null: mapImage's rectangle
    std::string textureName = "MinimapView";
    int textureSize = 512;
    float cameraHeight = 150.0f;
    bool rotateWithPlayer = true;
    bool circular = false;     // round minimap: far markers stay on the circle
    float edgePadding = 8.0f;  // UI units between a clamped marker's centre and the edge
    engine::Vector2 markerSize{20.0f, 20.0f};
    std::vector<float> zoomLevels{40.0f, 80.0f, 160.0f};
    int zoomLevel = 1;

    engine::GameObject* fullScreenMap = nullptr;
    engine::RawImage* fullScreenImage = nullptr;
    engine::RectTransform* fullScreenMarkerRoot = nullptr;  // null: fullScreenImage's
    float fullScreenMinSize = 100.0f;
    float fullScreenMaxSize = 400.0f;
    float fullScreenZoomStep = 0.8f;  // size factor of one zoom-in press
    engine::Vector2 mapBoundsMin{-1000.0f, -1000.0f};
    engine::Vector2 mapBoundsMax{1000.0f, 1000.0f};
    bool touchControl = true;
    // When set, the full-screen view is this orthographic camera's (its x, z and size), and
    // whatever moves that camera zooms and pans the map; the map's own touch control rests.
    engine::Camera* fullScreenCamera = nullptr;

    MinimapCanvasController();
    ~MinimapCanvasController() override;

    void ZoomIn();
    void ZoomOut();
    void SetZoomLevel(int level);

    void OpenFullScreenMap();
    void CloseFullScreenMap();
    void ToggleFullScreenMap();
    bool fullScreenOpen() const { return fullScreenOpen_; }
    void FullScreenZoomIn();
    void FullScreenZoomOut();
    // Multiplies the full-screen view's half height (below 1 zooms in), within its limits.
    void ZoomFullScreenMap(float factor);
    // Moves the map with a drag of `screenDelta` screen points, within the bounds.
    void DragFullScreenMap(engine::Vector2 screenDelta);
    void RecentreFullScreenMap();
    float fullScreenSize() const { return fullScreenSize_; }
    engine::Vector2 fullScreenCentre() const { return fullScreenCentre_; }

    // The view shown now (minimap or full-screen) and where a world point falls on it.
    MinimapProjection projection() const;
    engine::RenderTexture* renderTexture() const { return texture_.get(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::RectTransform* ActiveMarkerRoot() const;
    engine::RectTransform* ActivePicture() const;
    void EnsureCamera();
    void PlaceCamera(const MinimapProjection& view);
    void PlaceMarkers(const MinimapProjection& view);
    void PlaceMarker(HudNavigationElement& element, const MinimapProjection& view);
    engine::Vector2 ClampToEdge(engine::Vector2 offset, const MinimapProjection& view) const;
    engine::Image& MarkerFor(const HudNavigationElement& element);
    void DropStaleMarkers(const std::vector<HudNavigationElement*>& shown);
    void DropAllMarkers();
    void ReadTouches();
    engine::Vector2 ClampToBounds(engine::Vector2 centre) const;
    HudNavigationSystem* System() const;

    std::unique_ptr<engine::RenderTexture> texture_;
    bool ownsCamera_ = false;
    bool fullScreenOpen_ = false;
    float fullScreenSize_ = 0.0f;
    engine::Vector2 fullScreenCentre_;
    engine::RectTransform* markersParent_ = nullptr;  // the root the markers were made under
    std::unordered_map<const HudNavigationElement*, engine::Image*> markers_;
};
