// Run-time description of component types: how to create one, its scene-settable fields and its operations
// callable by name. The scene loader, UI bindings, delayed calls and messages all go through it.
//
// Each component class declares itself next to its definition:
//
//     void Door::describe(Describe<Door>& d) {
//         d.field<&Door::speed>("speed")
//          .op<&Door::Open>("Open")
//          .needsObjectNamed("Player");
//     }
//
// and is registered once, by name, in its library's explicit list of types.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/base/Value.h"

namespace vellorin {

class Component;

// Bindings are plain function pointers: each is a captureless function made once per field or operation,
// which keeps every describe block cheap to compile.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Reports problems through the context; false when the value was rejected.
    bool (*decode)(Component&, const nlohmann::json&, FieldContext&) = nullptr;
    // Writes the field's current value into `out`.
    void (*encode)(const Component&, nlohmann::json& out) = nullptr;

    nlohmann::json encoded(const Component& component) const;
};

struct OpInfo {
    std::string name;
    // False when the argument could not be converted to what the operation takes.
    bool (*call)(Component&, const Value&) = nullptr;
};

// An object name a component looks up and cannot work without. Content checks hold every scene to it; when the
// look-up happens decides whether an object that starts inactive can answer it (look-ups see only active ones).
struct NeededName {
    enum class When { FirstRun, Later };
    std::string name;
    When when = When::FirstRun;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<NeededName> neededNames;
    // Its component keeps its object (the whole hierarchy) across scene loads as soon as it wakes.
    bool keepsObject = false;

    const FieldInfo* field(std::string_view fieldName) const;
    const OpInfo* op(std::string_view opName) const;
};

namespace detail {
template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
    using Field = F;
};

template <class M>
struct MethodOf;
template <class C>
struct MethodOf<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <class C, class A>
struct MethodOf<void (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};
} // namespace detail

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <auto Member>
    Describe& field(std::string name) {
        using Field = typename detail::MemberOf<decltype(Member)>::Field;
        // Filled in place: gcc 12 misreads a moved temporary's string as overrunning it (-Warray-bounds).
        FieldInfo& info = info_.fields.emplace_back();
        info.name = std::move(name);
        info.typeName = FieldCodec<Field>::typeName();
        info.decode = [](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            return FieldCodec<Field>::decode(j, static_cast<T&>(c).*Member, ctx);
        };
        info.encode = [](const Component& c, nlohmann::json& out) {
            FieldCodec<Field>::encode(static_cast<const T&>(c).*Member, out);
        };
        return *this;
    }

    template <auto Method>
    Describe& op(std::string name) {
        using Arg = typename detail::MethodOf<decltype(Method)>::Arg;
        OpInfo& info = info_.ops.emplace_back();
        info.name = std::move(name);
        info.call = [](Component& c, const Value& value) {
            auto& self = static_cast<T&>(c);
            if constexpr (std::is_void_v<Arg>) {
                // An operation without a parameter ignores whatever was sent.
                (void)value;
                (self.*Method)();
                return true;
            } else {
                Arg arg{};
                if (!std::holds_alternative<std::monostate>(value) && !valueAs(value, arg)) return false;
                (self.*Method)(arg);
                return true;
            }
        };
        return *this;
    }

    // A name looked up when the component first runs (Awake, OnEnable, Start), or only later (mission end, a touch).
    Describe& needsObjectNamed(std::string name, NeededName::When when = NeededName::When::FirstRun) {
        info_.neededNames.push_back(NeededName{std::move(name), when});
        return *this;
    }

    Describe& keepsItsObjectAcrossLoads() {
        info_.keepsObject = true;
        return *this;
    }

    // Takes over the fields, operations and needed names a base component type declares.
    template <class Base>
    Describe& inherit() {
        Describe<Base> base(info_);
        Base::describe(base);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
concept Described = std::is_base_of_v<Component, T> && requires(Describe<T>& d) { T::describe(d); };

class TypeRegistry {
public:
    static TypeRegistry& global();

    // A name belongs to one type: taking a name another type holds, or giving a type a second name, throws
    // std::logic_error. Adding a type again under its own name returns what is already there.
    template <Described T>
    const TypeInfo& add(std::string name) {
        if (const TypeInfo* existing = find(typeid(T))) return again(*existing, name);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        Describe<T> d(*info);
        T::describe(d);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The class name without namespaces, for types added on first use rather than from the explicit list.
    static std::string plainName(const std::type_info& type);

private:
    const TypeInfo& again(const TypeInfo& existing, std::string_view name) const;
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

} // namespace vellorin
