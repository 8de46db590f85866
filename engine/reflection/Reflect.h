/*
 * Builds the TypeInfo of a component class from its HT_REFLECT block. The macro defines a static
 * bool whose initialiser calls Register, which fills in the class's one TypeInfo, runs the block
 * through a TypeBuilder and hands the result to the registry. Field stores a getter and a setter
 * that convert through FieldTraits; Method stores an invoker that converts its argument with
 * ConvertArg before calling. Conversions report failure as text, and an empty string means
 * success. Supporting a new field type takes a FieldTraits specialisation with a kind, To and
 * From.
 */
#pragma once

// Declaring a component class's fields and methods, once, in its .cpp:
//
//   HT_REFLECT(Profile, Component) {
//       type.Field("nameInputField", &Profile::nameInputField);
//       type.Method("SaveName", &Profile::SaveName);
//   }
//
// Write it inside the class's namespace; the class's registered name is its own name.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflection/CallList.h"
#include "engine/reflection/TypeOf.h"
#include "engine/reflection/TypeRegistry.h"

namespace engine {

std::string ExpectedKind(const char* expected, const Value& got);

// Left undefined, so that declaring a field of a type with no specialisation fails to compile.
template <class T, class = void>
struct FieldTraits;

// Conversions for types that Value stores directly: the kind must match exactly, with none of the
// number conversions that int and float get.
template <class T>
struct ScalarTraits {
    static Value To(const T& v) { return Value(v); }
    static std::string From(const Value& v, T& out) {
        if (auto p = v.TryAs<T>()) {
            out = *p;
            return {};
        }
        // Naming the derived traits here works because a member body is instantiated only when
        // used, by which time FieldTraits<T> is complete.
        return ExpectedKind(FieldKindName(FieldTraits<T>::kind), v);
    }
};

template <>
struct FieldTraits<bool> : ScalarTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<std::string> : ScalarTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vector2> : ScalarTraits<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
};
template <>
struct FieldTraits<Vector3> : ScalarTraits<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
};
template <>
struct FieldTraits<Vector4> : ScalarTraits<Vector4> {
    static constexpr FieldKind kind = FieldKind::Vector4;
};
template <>
struct FieldTraits<Quaternion> : ScalarTraits<Quaternion> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
};
template <>
struct FieldTraits<Color> : ScalarTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Value To(const int& v) { return Value(v); }
    static std::string From(const Value& v, int& out) {
        // Whole floats and bools pass too: 3.0f gives 3, while 2.5f is refused with "expected int,
        // got float".
        return v.ToInt(out) ? std::string() : ExpectedKind("int", v);
    }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Value To(const float& v) { return Value(v); }
    static std::string From(const Value& v, float& out) {
        return v.ToFloat(out) ? std::string() : ExpectedKind("float", v);
    }
};

// Enumerations are stored as their integer values.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Value To(const E& v) { return Value(static_cast<int>(v)); }
    static std::string From(const Value& v, E& out) {
        int i = 0;
        if (!v.ToInt(i)) return ExpectedKind("int", v);
        out = static_cast<E>(i);
        return {};
    }
};

template <>
struct FieldTraits<GameObject*> {
    static constexpr FieldKind kind = FieldKind::Object;
    static Value To(GameObject* const& v) { return Value(ObjectRef{v, nullptr}); }
    static std::string From(const Value& v, GameObject*& out) {
        if (v.IsNone()) {
            out = nullptr;
            return {};
        }
        auto ref = v.TryAs<ObjectRef>();
        if (!ref) return ExpectedKind("object reference", v);
        // A reference that names only a component yields the object it sits on; one with both
        // pointers null yields null.
        out =
            ref->object ? ref->object : (ref->component ? &ref->component->gameObject() : nullptr);
        return {};
    }
};

template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static const TypeInfo* ComponentType() { return &TypeOf<C>(); }
    // Keeps the owner beside the component; a null pointer becomes a reference with both parts
    // null, which From reads back as null.
    static Value To(C* const& v) { return Value(ObjectRef{v ? &v->gameObject() : nullptr, v}); }
    static std::string From(const Value& v, C*& out) {
        if (v.IsNone()) {
            out = nullptr;
            return {};
        }
        auto ref = v.TryAs<ObjectRef>();
        if (!ref) return ExpectedKind("component reference", v);
        if (!ref->object && !ref->component) {
            out = nullptr;
            return {};
        }
        // A named component takes precedence over the object and must itself be a C; the object is
        // not searched for another one.
        if (ref->component) {
            out = dynamic_cast<C*>(ref->component);
            if (!out)
                return "component " + ref->component->Type().name + " is not a " + TypeOf<C>().name;
            return {};
        }
        // Only the object was named, so the component is found on it by type.
        out = ref->object->GetComponent<C>();
        if (!out) return "object " + ref->object->Path() + " has no " + TypeOf<C>().name;
        return {};
    }
};

template <>
struct FieldTraits<CallList> {
    static constexpr FieldKind kind = FieldKind::Calls;
    // Each call becomes a list of exactly three parts, target, method name and argument; From
    // reads them by position and refuses any other length.
    static Value To(const CallList& list) {
        ValueList out;
        for (const MethodCall& c : list.calls)
            out.push_back(Value(
                ValueList{Value(ObjectRef{c.target ? &c.target->gameObject() : nullptr, c.target}),
                          Value(c.method), c.argument}));
        return Value(std::move(out));
    }
    static std::string From(const Value& v, CallList& out);
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    static constexpr FieldKind elementKind = FieldTraits<E>::kind;
    static Value To(const std::vector<E>& list) {
        ValueList out;
        out.reserve(list.size());
        for (const E& e : list) out.push_back(FieldTraits<E>::To(e));
        return Value(std::move(out));
    }
    static std::string From(const Value& v, std::vector<E>& out) {
        auto list = v.TryAs<ValueList>();
        if (!list) return ExpectedKind("list", v);
        // Converted into a separate vector, so one bad element leaves `out` as it was. Errors
        // nest: a string at index 1 of an int list gives "element 1: expected int, got string".
        std::vector<E> result(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            std::string error = FieldTraits<E>::From((*list)[i], result[i]);
            if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
        }
        out = std::move(result);
        return {};
    }
};

// Hands back a function that finds the TypeInfo, not the TypeInfo itself, so declaring a field
// does not yet ask for the other class's record. Null for types that are not component pointers,
// GameObject* included.
template <class E>
const TypeInfo* (*ComponentTypeOf())() {
    if constexpr (requires { FieldTraits<E>::ComponentType; })
        return &FieldTraits<E>::ComponentType;
    else
        return nullptr;
}

// Enumerations count as Int and every pointer as Object. The assertion depends on D, so it fires
// only when an unsupported type is actually used.
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>)
        return ArgKind::Object;
    else
        static_assert(sizeof(D) == 0, "unsupported method argument type");
}

// A string_view argument refers to the text held inside `v` without copying it; other types go
// through the same conversions as fields, with the same error texts.
template <class A>
std::string ConvertArg(const Value& v, std::decay_t<A>& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>) {
        auto s = v.TryAs<std::string>();
        if (!s) return ExpectedKind("string", v);
        out = *s;  // the Value outlives the call
        return {};
    } else {
        return FieldTraits<D>::From(v, out);
    }
}

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // The returned bool exists only to initialise the macro's static. The name is set before the
    // registry sees the record, because the registry files it under that name.
    template <class Base>
    static bool Register(const char* name, void (*declare)(TypeBuilder<T>&)) {
        static_assert(std::is_base_of_v<Base, T>);
        TypeInfo& info = TypeOf<T>();
        info.name = name;
        info.registered = true;
        // Only the base's address is needed, and TypeOf creates the record on demand, so the base
        // may be registered later. The root names itself as Base and keeps a null base, which ends
        // every walk up the chain.
        if constexpr (!std::is_same_v<Base, T>) info.base = &TypeOf<Base>();
        TypeBuilder<T> builder(info);
        declare(builder);
        TypeRegistry::Instance().Register(info);
        return true;
    }

    // The member may belong to a base of T; the accessors still cast to T, so they must be given a
    // component that really is one.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::kind;
        // A list field takes its component type from its elements, since the vector itself has
        // none.
        if constexpr (requires { FieldTraits<M>::elementKind; }) {
            f.elementKind = FieldTraits<M>::elementKind;
            f.componentType = ComponentTypeOf<typename M::value_type>();
        } else {
            f.componentType = ComponentTypeOf<M>();
        }
        f.get = [member](const Component& c) {
            return FieldTraits<M>::To(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Value& v) {
            return FieldTraits<M>::From(v, static_cast<T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Whatever the method returns is discarded; the empty string only reports that the call was
    // made.
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*fn)()) {
        return AddMethod(std::move(name), ArgKind::None, [fn](Component& c, const Value&) {
            (static_cast<T&>(c).*fn)();
            return std::string();
        });
    }

    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        return AddMethod(std::move(name), ArgKindOf<A>(), [fn](Component& c, const Value& v) {
            // Decaying gives the argument its own storage: a method taking `const std::string&`
            // gets a local std::string. The method is not called when conversion fails.
            std::decay_t<A> arg{};
            std::string error = ConvertArg<A>(v, arg);
            if (!error.empty()) return error;
            (static_cast<T&>(c).*fn)(arg);
            return std::string();
        });
    }

    // Abstract base classes declare themselves with no factory.
    TypeBuilder& Abstract() {
        // TypeOf has already set a factory if T can be default-constructed, so it has to be
        // cleared here.
        info_.create = nullptr;
        return *this;
    }

  private:
    TypeBuilder& AddMethod(std::string name, ArgKind arg,
                           std::function<std::string(Component&, const Value&)> invoke) {
        static_assert(std::is_base_of_v<Component, T>);
        info_.methods.push_back(MethodInfo{std::move(name), arg, std::move(invoke)});
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace engine

// Pasting takes two steps because ## does not expand its operands: the extra call turns
// __COUNTER__ into a number first, giving htReflect_0 rather than htReflect___COUNTER__.
#define HT_CONCAT_INNER(a, b) a##b
#define HT_CONCAT(a, b) HT_CONCAT_INNER(a, b)
// The counter is expanded once here and passed on as Fn, so the declaration, the registration and
// the definition all share one name.
#define HT_REFLECT(Class, Base) HT_REFLECT_IMPL(Class, Base, HT_CONCAT(htReflect_, __COUNTER__))
// The function is declared first so that the static can take its address; the definition comes
// last and is left open for the block written after the macro.
#define HT_REFLECT_IMPL(Class, Base, Fn)                            \
    static void Fn(::engine::TypeBuilder<Class>& type);             \
    [[maybe_unused]] static const bool HT_CONCAT(Fn, _registered) = \
        ::engine::TypeBuilder<Class>::Register<Base>(#Class, &Fn);  \
    static void Fn([[maybe_unused]] ::engine::TypeBuilder<Class>& type)
