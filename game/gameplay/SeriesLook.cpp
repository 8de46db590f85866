/*
 * Lays a temporary look over shared scene state and takes it off again. OnEnable reads each
 * material colour and texture, camera background and the global ambient light before overwriting
 * it, then adds roof slabs if asked to. OnDisable writes the saved values back and destroys the
 * slabs, so the two calls must come in pairs. Material saves carry their own pointer, while sky
 * saves are matched to `cameras` by index.
 */
#include "game/gameplay/SeriesLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

HT_REFLECT(SeriesLook, engine::Component) {
    using L = SeriesLook;
    type.Field("materialNames", &L::materialNames);
    type.Field("materialColors", &L::materialColors);
    type.Field("materialTextures", &L::materialTextures);
    type.Field("ambientLight", &L::ambientLight);
    type.Field("skyColor", &L::skyColor);
    type.Field("cameras", &L::cameras);
    type.Field("roofs", &L::roofs);
    type.Field("capRoofs", &L::capRoofs);
    type.Field("roofColor", &L::roofColor);
}

void SeriesLook::OnEnable() {
    Recolour();
    savedSkies_.clear();
    for (engine::Camera* camera : cameras) {
        // A null camera still takes a slot, so savedSkies_[i] stays matched to cameras[i] when
        // OnDisable restores by index.
        savedSkies_.push_back(camera ? camera->backgroundColor : engine::Color{});
        if (camera) camera->backgroundColor = skyColor;
    }
    savedAmbient_ = engine::RenderSettings::ambientLight();
    engine::RenderSettings::SetAmbientLight(ambientLight);
    if (capRoofs && roofs) CapRoofs(*roofs);
}

void SeriesLook::OnDisable() {
    for (const SavedColour& saved : savedColours_) {
        saved.material->SetColor(saved.colour);
        saved.material->SetTextureName(engine::Material::kMainTexture, saved.texture);
    }
    savedColours_.clear();
    // `cameras` is public and may have changed length since OnEnable, so both sizes bound the
    // loop.
    for (size_t i = 0; i < cameras.size() && i < savedSkies_.size(); ++i)
        if (cameras[i]) cameras[i]->backgroundColor = savedSkies_[i];
    engine::RenderSettings::SetAmbientLight(savedAmbient_);
    for (engine::GameObject* cap : caps_)
        if (!cap->destroyed()) world().Destroy(*cap);
    caps_.clear();
}

void SeriesLook::Recolour() {
    if (materialNames.size() != materialColors.size())
        engine::Log::Warning(gameObject().Path() + ": SeriesLook has " +
                             std::to_string(materialNames.size()) + " material names but " +
                             std::to_string(materialColors.size()) + " colours");
    auto& library = world().Service<engine::MaterialLibrary>();
    // A length mismatch only warns: with 5 names and 3 colours, the first 3 materials are
    // recoloured and the other names are ignored.
    const size_t count = std::min(materialNames.size(), materialColors.size());
    for (size_t i = 0; i < count; ++i) {
        engine::Material* material = library.Find(materialNames[i]);
        if (!material) {
            engine::Log::Warning(gameObject().Path() + ": SeriesLook: no material \"" +
                                 materialNames[i] + "\" to recolour");
            continue;
        }
        // Must come before SetColor and SetTextureName, because it reads the values that they
        // replace.
        savedColours_.push_back({material, material->color(),
                                 material->GetTextureName(engine::Material::kMainTexture)});
        material->SetColor(materialColors[i]);
        if (i < materialTextures.size() && !materialTextures[i].empty())
            material->SetTextureName(engine::Material::kMainTexture, materialTextures[i]);
    }
}

void SeriesLook::CapRoofs(engine::GameObject& parent) {
    for (engine::GameObject* child : parent.children()) {
        // A matching building is capped and not searched any deeper; everything else is descended
        // into. AddCap parents the cap to the child, so the list walked here does not grow during
        // the loop.
        if (child->layer() == kBuildingLayer && child->GetComponent<engine::MeshRenderer>())
            AddCap(*child);
        else
            CapRoofs(*child);
    }
}

// A thin slab on the building's top, a little wider than the roof; the building's scale is
// its size, so the cap's local size is divided by it.
void SeriesLook::AddCap(engine::GameObject& building) {
    const engine::Vector3 size = building.transform().localScale();
    // A zero height would divide by zero below, and a negative one would turn the slab inside out.
    if (size.y <= 0.0f) return;
    const float thickness = kCapThickness / size.y;
    engine::GameObject& cap = world().CreateObject("SnowCap", &building);
    // A unit cube's top is at local 0.5. For a building 8 high, thickness is 0.4 / 8 = 0.05 and
    // the centre 0.525, so the slab rests on the roof and is 0.4 thick in the world.
    cap.transform().SetLocalPosition({0.0f, 0.5f + thickness / 2.0f, 0.0f});
    cap.transform().SetLocalScale({kCapOverhang, thickness, kCapOverhang});
    auto& renderer = cap.AddComponent<engine::MeshRenderer>();
    auto& material = world().Service<engine::MaterialLibrary>().GetOrCreate("Gameplay/SnowRoof");
    material.SetColor(roofColor);
    renderer.sharedMaterial = &material;
    caps_.push_back(&cap);
}
