/*
 * Converts a Value between number kinds and renders it as text. ToInt and ToFloat try each
 * accepted kind in turn and write `out` only on success. ToString dispatches on the stored kind
 * through Printer, which calls back into ToString for list elements.
 */
#include "engine/reflection/Value.h"

#include <cmath>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Value::ToInt(int& out) const {
    if (auto i = TryAs<int>()) {
        out = *i;
        return true;
    }
    if (auto f = TryAs<float>()) {
        // Only finite whole numbers pass, so nothing is rounded silently: 3.0f becomes 3 and 2.5f
        // is refused.
        if (!std::isfinite(*f) || std::floor(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
    }
    if (auto b = TryAs<bool>()) {
        out = *b ? 1 : 0;
        return true;
    }
    return false;
}

// Bools are refused here, although ToInt takes them as 0 or 1.
bool Value::ToFloat(float& out) const {
    if (auto f = TryAs<float>()) {
        out = *f;
        return true;
    }
    if (auto i = TryAs<int>()) {
        out = static_cast<float>(*i);
        return true;
    }
    return false;
}

namespace {

// Default stream formatting drops trailing zeros: 0.5f prints as "0.5", where std::to_string would
// give "0.500000".
std::string Format(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

// std::visit needs a call that fits every alternative of Value::Storage, so a new alternative
// needs an overload here and a name in KindName.
struct Printer {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return Format(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vector2& v) const {
        return "(" + Format(v.x) + ", " + Format(v.y) + ")";
    }
    std::string operator()(const Vector3& v) const {
        return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")";
    }
    std::string operator()(const Vector4& v) const {
        return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ", " + Format(v.w) +
               ")";
    }
    std::string operator()(const Quaternion& q) const {
        return "(" + Format(q.x) + ", " + Format(q.y) + ", " + Format(q.z) + ", " + Format(q.w) +
               ")";
    }
    std::string operator()(const Color& c) const {
        return "rgba(" + Format(c.r) + ", " + Format(c.g) + ", " + Format(c.b) + ", " +
               Format(c.a) + ")";
    }
    std::string operator()(const ObjectRef& r) const {
        // Checked before the object because a component reference usually carries its object as
        // well, and testing that first would lose the component's name.
        if (r.component) return r.component->gameObject().Path() + ":" + r.component->Type().name;
        if (r.object) return r.object->Path();
        return "null";
    }
    std::string operator()(const ValueList& list) const {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ", ";
            out += list[i].ToString();
        }
        return out + "]";
    }
};

}  // namespace

std::string Value::ToString() const {
    return std::visit(Printer{}, data);
}

const char* Value::KindName() const {
    // Indexed by the variant's position, so the order must match Value::Storage exactly: monostate
    // is 0, ValueList is 11.
    static const char* names[] = {"none",       "bool",    "int",       "float",
                                  "string",     "vector2", "vector3",   "vector4",
                                  "quaternion", "color",   "reference", "list"};
    return names[data.index()];
}

}  // namespace engine
