// How a scene file's JSON value becomes a component field and back. One codec per field type; components
// with a type of their own add a specialisation beside it. Problems are reported through the context, which
// knows the file, object and field being read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/base/Ref.h"

namespace vellorin {

class Component;
class GameObject;
class World;

// A template (a reusable object tree under content/templates) named in a scene field.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual void fail(std::string message) = 0;
    // Resolve a reference written in the file; each reports its own failure and returns null.
    virtual GameObject* resolveObject(const nlohmann::json& value) = 0;
    virtual Component* resolveComponent(const nlohmann::json& value, bool (*accepts)(Component*),
                                        std::string_view typeName) = 0;
    virtual bool hasTemplate(std::string_view name) = 0;
    virtual World& world() = 0;
};

// Non-template helpers so this header needs only the JSON forward declarations.
namespace json_access {
bool isArray(const nlohmann::json& value);
bool isNull(const nlohmann::json& value);
std::size_t size(const nlohmann::json& value);
const nlohmann::json& at(const nlohmann::json& value, std::size_t index);
nlohmann::json& append(nlohmann::json& array);
void makeArray(nlohmann::json& out);
void setNull(nlohmann::json& out);
void setString(nlohmann::json& out, const std::string& text);
} // namespace json_access

template <class T>
struct FieldCodec;

#define VELLORIN_BASIC_CODEC(Type)                                                                                   \
    template <>                                                                                                      \
    struct FieldCodec<Type> {                                                                                        \
        static const char* typeName();                                                                               \
        static bool decode(const nlohmann::json& value, Type& out, FieldContext& ctx);                              \
        static void encode(const Type& in, nlohmann::json& out);                                                    \
    }

VELLORIN_BASIC_CODEC(bool);
VELLORIN_BASIC_CODEC(int);
VELLORIN_BASIC_CODEC(float);
VELLORIN_BASIC_CODEC(std::string);
VELLORIN_BASIC_CODEC(glm::vec2);
VELLORIN_BASIC_CODEC(glm::vec3);
VELLORIN_BASIC_CODEC(glm::vec4);
VELLORIN_BASIC_CODEC(glm::quat);
VELLORIN_BASIC_CODEC(TemplateRef);
VELLORIN_BASIC_CODEC(Ref<GameObject>);

#undef VELLORIN_BASIC_CODEC

std::string objectNameOf(const Component* component);

// A reference to a component: the id of a component, or of an object whose first component of that type is meant.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static const char* typeName() { return "component reference"; }
    static bool decode(const nlohmann::json& value, Ref<T>& out, FieldContext& ctx) {
        if (json_access::isNull(value)) return out = nullptr, true;
        Component* found = ctx.resolveComponent(
            value, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, typeName());
        if (!found) return false;
        out = Ref<T>(dynamic_cast<T*>(found));
        return true;
    }
    static void encode(const Ref<T>& in, nlohmann::json& out) {
        if (in) json_access::setString(out, objectNameOf(in.get()));
        else json_access::setNull(out);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string typeNameText() { return std::string("list of ") + FieldCodec<T>::typeName(); }
    static const char* typeName() {
        static const std::string name = typeNameText();
        return name.c_str();
    }
    static bool decode(const nlohmann::json& value, std::vector<T>& out, FieldContext& ctx) {
        if (!json_access::isArray(value)) {
            ctx.fail(std::string("expected a ") + typeName());
            return false;
        }
        std::vector<T> items(json_access::size(value));
        for (std::size_t i = 0; i < items.size(); ++i) {
            T item{};
            if (!FieldCodec<T>::decode(json_access::at(value, i), item, ctx)) return false;
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }
    static void encode(const std::vector<T>& in, nlohmann::json& out) {
        json_access::makeArray(out);
        for (const T& item : in) FieldCodec<T>::encode(item, json_access::append(out));
    }
};

} // namespace vellorin
