/*
 * Builds every figure model once from tables of looks and hands them out by name. The constructor
 * fills the map through Put, and after that the shared library is only read. Callers get plain
 * pointers that the library owns, and these stay good for as long as it lives, which is until the
 * program's static objects are destroyed.
 */
#include "engine/render/FigureModelLibrary.h"

#include <array>
#include <utility>

#include "engine/render/HumanFigure.h"
#include "engine/render/WheelFigure.h"

namespace engine {

namespace {

// Each cast keeps the low eight bits, which cuts off the channels above: 0xE0AC88 gives 0xE0, 0xAC
// and 0x88, or 224, 172 and 136.
constexpr Color Rgb(unsigned hex) {
    return Color::FromBytes(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
                            static_cast<uint8_t>(hex));
}

// skin, hair, shirt, trousers, shoes, height, build, long hair, cap
const std::array<std::pair<const char*, HumanLook>, 12> kLooks{{
    {"human", {}},
    // the five characters the player can choose
    {"human.sam",
     {Rgb(0xE0AC88), Rgb(0x3B2618), Rgb(0x1E88E5), Rgb(0x37474F), Rgb(0xEEEEEE), 1.0f, 1.05f, false,
      false}},
    {"human.mia",
     {Rgb(0xF1C7A8), Rgb(0xC62828), Rgb(0xD81B60), Rgb(0x283593), Rgb(0xFFFFFF), 0.95f, 0.9f, true,
      false}},
    {"human.leo",
     {Rgb(0x8D5524), Rgb(0x141010), Rgb(0x43A047), Rgb(0xC8B48A), Rgb(0x4E342E), 1.04f, 1.1f, false,
      true}},
    {"human.zoe",
     {Rgb(0xC68642), Rgb(0xF9D65C), Rgb(0xFB8C00), Rgb(0x455A64), Rgb(0x212121), 0.97f, 0.92f, true,
      false}},
    {"human.kai",
     {Rgb(0xFFDBAC), Rgb(0x6D4C41), Rgb(0x8E24AA), Rgb(0x212121), Rgb(0xD32F2F), 1.02f, 1.0f, false,
      true}},
    // people in the street
    {"human.walker0",
     {Rgb(0xE0AC88), Rgb(0x5D4037), Rgb(0x00897B), Rgb(0x3E2723), Rgb(0x212121), 1.0f, 1.0f, false,
      false}},
    {"human.walker1",
     {Rgb(0xA0522D), Rgb(0x111111), Rgb(0xF4511E), Rgb(0x546E7A), Rgb(0x5D4037), 0.96f, 0.95f, true,
      false}},
    {"human.walker2",
     {Rgb(0xF5D0B0), Rgb(0xBDBDBD), Rgb(0x7CB342), Rgb(0x8D6E63), Rgb(0x3E2723), 0.98f, 1.12f,
      false, false}},
    {"human.walker3",
     {Rgb(0xD2A07A), Rgb(0x212121), Rgb(0xFDD835), Rgb(0x1A237E), Rgb(0xFAFAFA), 1.03f, 1.0f, false,
      true}},
    {"human.walker4",
     {Rgb(0x7B4A2A), Rgb(0x3E2723), Rgb(0x5E35B1), Rgb(0x263238), Rgb(0x212121), 0.94f, 0.9f, true,
      false}},
    {"human.walker5",
     {Rgb(0xEBC4A4), Rgb(0x8D6E63), Rgb(0xE53935), Rgb(0x424242), Rgb(0x6D4C41), 1.01f, 1.05f,
      false, false}},
}};

// Kept out of the table above because that loop builds with the default last argument, while the
// driver passes false.
const HumanLook kDriver{Rgb(0xD9A982), Rgb(0x2B1B12), Rgb(0xECEFF1), Rgb(0x263238), Rgb(0x212121),
                        1.0f,          1.0f,          false,         false};

}  // namespace

const FigureModelLibrary& FigureModelLibrary::Shared() {
    // A function-local static is built on the first call, and once only even if several threads
    // make that call together.
    static const FigureModelLibrary library;
    return library;
}

FigureModelLibrary::FigureModelLibrary() {
    for (const auto& [name, look] : kLooks) Put(HumanFigure::Build(name, look));
    // Traffic drivers sit in their cars, seen from the waist up.
    Put(HumanFigure::Build("human.driver", kDriver, false));
    Put(WheelFigure::Build("wheel.hub", Rgb(0xCFD8DC)));
}

void FigureModelLibrary::Put(FigureModel model) {
    // The name is copied first because the model is moved from in the next statement. A second
    // model of the same name would replace the first and destroy it, leaving pointers to the old
    // one dangling.
    const std::string name = model.name();
    models_[name] = std::make_unique<FigureModel>(std::move(model));
}

const FigureModel* FigureModelLibrary::Find(const std::string& name) const {
    auto found = models_.find(name);
    return found == models_.end() ? nullptr : found->second.get();
}

std::vector<std::string> FigureModelLibrary::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, model] : models_) names.push_back(name);
    return names;
}

}  // namespace engine
