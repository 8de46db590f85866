#pragma once

// Lets a component hold `std::shared_ptr<const AudioClip>` as a scene-settable field: scene
// data gives the clip's name, looked up in the shared clip library. Include it in the .cpp
// that declares such a field.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/reflection/Reflect.h"

namespace engine {

template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
    static constexpr FieldKind kind = FieldKind::String;
    static Value To(const std::shared_ptr<const AudioClip>& clip) {
        return Value(clip ? clip->name() : std::string());
    }
    static std::string From(const Value& v, std::shared_ptr<const AudioClip>& out) {
        if (v.IsNone()) {
            out = nullptr;
            return {};
        }
        auto name = v.TryAs<std::string>();
        if (!name) return ExpectedKind("audio clip name", v);
        if (name->empty()) {
            out = nullptr;
            return {};
        }
        auto clip = AudioClipLibrary::Shared().Find(*name);
        if (!clip) return "no audio clip named \"" + *name + "\"";
        out = std::move(clip);
        return {};
    }
};

}  // namespace engine
