#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/MaterialGlobalIlluminationFlags.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A shader name plus the values it draws with: named floats, colours and textures (each with
// an offset and a scale) and the enabled shader keywords. Properties nobody set read as 0,
// white for "_Color", black for other colours, no texture, offset (0, 0) and scale (1, 1).
// A texture may also be given by its name in the texture library ("tex:asphalt"): it is made
// when the texture is first asked for (by the windowed renderer), never before.
// Copying a material makes an independent instance.
class Material {
  public:
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kMainColor = "_Color";

    explicit Material(std::string name = "", std::string shaderName = "Standard");

    std::string name;
    std::string shaderName;
    MaterialGlobalIlluminationFlags globalIlluminationFlags =
        MaterialGlobalIlluminationFlags::EmissiveIsBlack;

    // --- the main texture and colour ---
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color color) { SetColor(kMainColor, color); }

    // --- named properties ---
    bool HasProperty(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color color);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    // The texture set, or else the one named (made on this first call); null for neither.
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    // Names a library texture for the property (a texture set directly wins over it).
    void SetTextureName(std::string_view property, std::string textureName);
    std::string GetTextureName(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    // --- shader keywords ---
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const;

  private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        std::string textureName;
        Vector2 offset = Vector2::Zero();
        Vector2 scale = Vector2::One();
    };
    TextureSlot& Slot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
