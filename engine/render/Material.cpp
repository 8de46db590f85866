/*
 * Keeps a material's values in name-keyed maps and answers reads of unset names with defaults
 * instead of errors. Texture setters go through Slot, which adds a missing entry, while texture
 * getters go through FindSlot, which leaves the map unchanged. A texture, its library name, its
 * offset and its scale share one slot, so they can be set in any order. The main texture and
 * colour are ordinary properties under fixed names.
 */
#include "engine/render/Material.h"

#include "engine/render/TextureLibrary.h"

namespace engine {

Material::Material(std::string materialName, std::string shader)
    : name(std::move(materialName)), shaderName(std::move(shader)) {}

void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) {
    SetTexture(kMainTexture, std::move(texture));
}

bool Material::HasProperty(std::string_view property) const {
    // One name can sit in several maps. Defaults don't count: an unset "_Color" reads as white yet
    // gives false here, while setting just an offset makes a texture property exist.
    return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

void Material::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, Color color) {
    colors_.insert_or_assign(std::string(property), color);
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    return property == kMainColor ? Color::White() : Color::Black();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Slot(property).texture = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    if (!slot) return nullptr;
    if (slot->texture || slot->textureName.empty()) return slot->texture;
    // The result is not stored in the slot, so a later SetTextureName takes effect on the next
    // call.
    return TextureLibrary::Shared().Find(slot->textureName);
}

void Material::SetTextureName(std::string_view property, std::string textureName) {
    Slot(property).textureName = std::move(textureName);
}

std::string Material::GetTextureName(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->textureName : std::string();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->offset : Vector2::Zero();
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->scale : Vector2::One();
}

void Material::EnableKeyword(std::string_view keyword) {
    keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    // Erasing through the iterator avoids building a std::string from the view.
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

std::vector<std::string> Material::shaderKeywords() const {
    // The set yields the keywords sorted and without duplicates, whatever order they were enabled
    // in.
    return {keywords_.begin(), keywords_.end()};
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    // The reference returned stays valid while later properties are added, since std::map does not
    // move its nodes.
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
