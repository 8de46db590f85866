/*
 * Decides whether two dynamically typed values agree, and formats values for messages. Numeric
 * values are first flattened to float lists and compared within the tolerance. Other values are
 * then tried as object references, lists, booleans, strings and, last, as two empty values. Lists
 * recurse into the same matching element by element, and a pair that fits no case does not match.
 */
#include "app/ValueMatcher.h"

#include <cmath>
#include <vector>

#include "engine/core/Component.h"

namespace app {

namespace {

// Numbers and number tuples as a flat list; false for anything else.
bool Components(const engine::Value& v, std::vector<float>& out) {
    using namespace engine;
    if (auto i = v.TryAs<int>())
        out = {static_cast<float>(*i)};
    else if (auto f = v.TryAs<float>())
        out = {*f};
    else if (auto v2 = v.TryAs<Vector2>())
        out = {v2->x, v2->y};
    else if (auto v3 = v.TryAs<Vector3>())
        out = {v3->x, v3->y, v3->z};
    else if (auto v4 = v.TryAs<Vector4>())
        out = {v4->x, v4->y, v4->z, v4->w};
    else if (auto q = v.TryAs<Quaternion>())
        out = {q->x, q->y, q->z, q->w};
    else if (auto c = v.TryAs<Color>())
        out = {c->r, c->g, c->b, c->a};
    else
        return false;
    return true;
}

// A component reference resolves to the object that owns it, so a reference to an object equals
// one to any of its components.
engine::GameObject* ObjectOf(const engine::ObjectRef& ref) {
    if (ref.object) return ref.object;
    return ref.component ? &ref.component->gameObject() : nullptr;
}

bool SameObject(const engine::Value& expected, const engine::Value& actual) {
    const auto* got = actual.TryAs<engine::ObjectRef>();
    if (!got) return false;
    // Expecting nothing is met by a reference that holds neither an object nor a component.
    if (expected.IsNone()) return ObjectOf(*got) == nullptr;
    const auto* want = expected.TryAs<engine::ObjectRef>();
    return want && ObjectOf(*want) == ObjectOf(*got);
}

}  // namespace

bool ValueMatcher::Matches(const engine::Value& expected, const engine::Value& actual,
                           float tolerance) {
    std::vector<float> want, got;
    if (Components(expected, want) && Components(actual, got)) {
        // Only the component count must agree, not the type: a colour can match a Vector4, but a
        // Vector2 cannot match a Vector3.
        if (want.size() != got.size()) return false;
        // The negated `<=` also rejects NaN, whose comparisons are false. At a tolerance of
        // 0.0001, 1.00005 matches 1, but 1.001 does not.
        for (size_t i = 0; i < want.size(); ++i)
            if (!(std::fabs(want[i] - got[i]) <= tolerance)) return false;
        return true;
    }
    if (actual.Is<engine::ObjectRef>()) return SameObject(expected, actual);
    const auto* wantList = expected.TryAs<engine::ValueList>();
    const auto* gotList = actual.TryAs<engine::ValueList>();
    if (wantList && gotList) {
        if (wantList->size() != gotList->size()) return false;
        for (size_t i = 0; i < wantList->size(); ++i)
            if (!Matches((*wantList)[i], (*gotList)[i], tolerance)) return false;
        return true;
    }
    if (const auto* b = expected.TryAs<bool>()) {
        const auto* got = actual.TryAs<bool>();
        return got && *got == *b;
    }
    if (const auto* s = expected.TryAs<std::string>()) {
        const auto* got = actual.TryAs<std::string>();
        return got && *got == *s;
    }
    return expected.IsNone() && actual.IsNone();
}

std::string ValueMatcher::Describe(const engine::Value& value) {
    if (const auto* s = value.TryAs<std::string>()) return "\"" + *s + "\"";
    return value.ToString();
}

}  // namespace app
