#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Camera;
class GameObject;
class Material;
}  // namespace engine

// The look of a level series, laid over the town while this component is enabled: the named
// shared materials take new colours, the cameras a new sky, the scene a new ambient light,
// and, for snow, every building under `roofs` gets a white cap. Everything goes back as it
// was when it is disabled, so the town's own data is never changed.
class SeriesLook : public engine::Component {
  public:
    std::vector<std::string> materialNames;
    std::vector<engine::Color> materialColors;  // one per name
    // Library textures the named materials wear instead ("tex:snow"), one per name; an empty
    // name, or a list shorter than the names, keeps the material's own texture.
    std::vector<std::string> materialTextures;
    engine::Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    engine::Color skyColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<engine::Camera*> cameras;
    engine::GameObject* roofs = nullptr;  // buildings (layer 9) below it get caps
    bool capRoofs = false;
    engine::Color roofColor = engine::Color::White();

    static constexpr int kBuildingLayer = 9;
    static constexpr float kCapThickness = 0.4f;  // metres
    static constexpr float kCapOverhang = 1.04f;  // of the roof's width

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Recolour();
    void CapRoofs(engine::GameObject& parent);
    void AddCap(engine::GameObject& building);

    struct SavedColour {
        engine::Material* material;
        engine::Color colour;
        std::string texture;
    };
    std::vector<SavedColour> savedColours_;
    std::vector<engine::Color> savedSkies_;
    engine::Color savedAmbient_;
    std::vector<engine::GameObject*> caps_;
};
