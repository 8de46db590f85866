/*
 * Words the mismatch message shared by the field converters, rebuilds call lists from stored
 * values, and registers the root component class.
 */
#include "engine/reflection/Reflect.h"

namespace engine {

std::string ExpectedKind(const char* expected, const Value& got) {
    return std::string("expected ") + expected + ", got " + got.KindName();
}

std::string FieldTraits<CallList>::From(const Value& v, CallList& out) {
    auto list = v.TryAs<ValueList>();
    if (!list) return ExpectedKind("call list", v);
    // Gathered aside and moved into `out` only once every entry has parsed: a two-part entry at
    // index 2 returns "call 2: malformed" and leaves `out` untouched.
    std::vector<MethodCall> calls;
    for (size_t i = 0; i < list->size(); ++i) {
        auto parts = (*list)[i].TryAs<ValueList>();
        if (!parts || parts->size() != 3) return "call " + std::to_string(i) + ": malformed";
        auto target = (*parts)[0].TryAs<ObjectRef>();
        auto method = (*parts)[1].TryAs<std::string>();
        if (!target || !method) return "call " + std::to_string(i) + ": malformed";
        calls.push_back(MethodCall{target->component, *method, (*parts)[2]});
    }
    out.calls = std::move(calls);
    return {};
}

// The root of every component class: nothing to create from scene data.
HT_REFLECT(Component, Component) {
    type.Abstract();
}

}  // namespace engine
