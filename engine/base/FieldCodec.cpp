/*
 * Converts component fields between C++ values and JSON, with one FieldCodec specialisation per
 * type. Decoding checks the value before storing it, and on failure returns false and leaves `out`
 * as it was. The typeName texts double as the "expected ..." part of error messages. Vectors and
 * rotations go through one fixed-length array reader, while template and object references need
 * the FieldContext to look up what they name.
 */
#include "engine/base/FieldCodec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Component.h"
#include "engine/base/Transform.h"

namespace vellorin {

namespace json_access {
bool isArray(const nlohmann::json& value) { return value.is_array(); }
bool isNull(const nlohmann::json& value) { return value.is_null(); }
std::size_t size(const nlohmann::json& value) { return value.size(); }
// Checked access: nlohmann's at throws when the index is past the end or the value is not an
// array.
const nlohmann::json& at(const nlohmann::json& value, std::size_t index) { return value.at(index); }
// Adds a null element and returns it for the caller to fill. The reference may dangle once the
// array grows again, so finish one element before appending the next.
nlohmann::json& append(nlohmann::json& array) { return array.emplace_back(); }
void makeArray(nlohmann::json& out) { out = nlohmann::json::array(); }
void setNull(nlohmann::json& out) { out = nullptr; }
void setString(nlohmann::json& out, const std::string& text) { out = text; }
} // namespace json_access

// The component must not be null and must already have an owner.
std::string objectNameOf(const Component* component) { return component->gameObject().name(); }

namespace {

// The result is false in every case, so a decoder can report and leave in one statement.
bool fail(FieldContext& ctx, const char* expected) {
    ctx.fail(std::string("expected ") + expected);
    return false;
}

// N comes from the array passed in, and the length must match exactly: [1, 2] is refused for three
// floats. A bad later element leaves the earlier ones already written, so callers read into a
// local array and copy it only on success.
template <int N>
bool readFloats(const nlohmann::json& value, float (&out)[N], FieldContext& ctx, const char* expected) {
    if (!value.is_array() || value.size() != N) return fail(ctx, expected);
    for (int i = 0; i < N; ++i) {
        if (!value[i].is_number()) return fail(ctx, expected);
        out[i] = value[i].get<float>();
    }
    return true;
}

} // namespace

const char* FieldCodec<bool>::typeName() { return "true or false"; }
bool FieldCodec<bool>::decode(const nlohmann::json& value, bool& out, FieldContext& ctx) {
    if (!value.is_boolean()) return fail(ctx, typeName());
    out = value.get<bool>();
    return true;
}
void FieldCodec<bool>::encode(const bool& in, nlohmann::json& out) { out = in; }

const char* FieldCodec<int>::typeName() { return "a whole number"; }
bool FieldCodec<int>::decode(const nlohmann::json& value, int& out, FieldContext& ctx) {
    if (value.is_number_integer()) {
        // Read as 64 bits first so that the range can be checked before narrowing: 3000000000 is
        // refused instead of wrapping to a negative int.
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return fail(ctx, "a whole number within 32 bits");
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts floats that hold a whole number: 3.0 becomes 3, while 2.5 is refused. The size
        // limit also turns away infinities, which equal their own floor, and keeps the cast within
        // int.
        if (std::floor(d) == d && std::abs(d) < 2147483647.0) return out = static_cast<int>(d), true;
    }
    return fail(ctx, typeName());
}
void FieldCodec<int>::encode(const int& in, nlohmann::json& out) { out = in; }

const char* FieldCodec<float>::typeName() { return "a number"; }
bool FieldCodec<float>::decode(const nlohmann::json& value, float& out, FieldContext& ctx) {
    if (!value.is_number()) return fail(ctx, typeName());
    out = value.get<float>();
    return true;
}
// JSON numbers are held as double, so a float's rounding becomes visible: 0.1f is written as
// 0.10000000149011612.
void FieldCodec<float>::encode(const float& in, nlohmann::json& out) { out = in; }

const char* FieldCodec<std::string>::typeName() { return "a string"; }
bool FieldCodec<std::string>::decode(const nlohmann::json& value, std::string& out, FieldContext& ctx) {
    if (!value.is_string()) return fail(ctx, typeName());
    out = value.get<std::string>();
    return true;
}
void FieldCodec<std::string>::encode(const std::string& in, nlohmann::json& out) { out = in; }

const char* FieldCodec<glm::vec2>::typeName() { return "[x, y]"; }
bool FieldCodec<glm::vec2>::decode(const nlohmann::json& value, glm::vec2& out, FieldContext& ctx) {
    float v[2];
    if (!readFloats(value, v, ctx, typeName())) return false;
    out = {v[0], v[1]};
    return true;
}
// The braces build a JSON array of two numbers, the shape that decode reads back.
void FieldCodec<glm::vec2>::encode(const glm::vec2& in, nlohmann::json& out) { out = {in.x, in.y}; }

const char* FieldCodec<glm::vec3>::typeName() { return "[x, y, z]"; }
bool FieldCodec<glm::vec3>::decode(const nlohmann::json& value, glm::vec3& out, FieldContext& ctx) {
    float v[3];
    if (!readFloats(value, v, ctx, typeName())) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
void FieldCodec<glm::vec3>::encode(const glm::vec3& in, nlohmann::json& out) { out = {in.x, in.y, in.z}; }

const char* FieldCodec<glm::vec4>::typeName() { return "[x, y, z, w]"; }
bool FieldCodec<glm::vec4>::decode(const nlohmann::json& value, glm::vec4& out, FieldContext& ctx) {
    float v[4];
    if (!readFloats(value, v, ctx, typeName())) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
void FieldCodec<glm::vec4>::encode(const glm::vec4& in, nlohmann::json& out) { out = {in.x, in.y, in.z, in.w}; }

// Rotations are written as Euler degrees [x, y, z]; that is what a person can read and type.
const char* FieldCodec<glm::quat>::typeName() { return "Euler degrees [x, y, z]"; }
bool FieldCodec<glm::quat>::decode(const nlohmann::json& value, glm::quat& out, FieldContext& ctx) {
    float v[3];
    if (!readFloats(value, v, ctx, typeName())) return false;
    out = quatFromEuler({v[0], v[1], v[2]});
    return true;
}
// Several angle triples describe the same rotation, as 370 and 10 degrees about one axis do, so
// the numbers written may differ from those once typed.
void FieldCodec<glm::quat>::encode(const glm::quat& in, nlohmann::json& out) {
    const glm::vec3 e = eulerFromQuat(in);
    out = {e.x, e.y, e.z};
}

const char* FieldCodec<TemplateRef>::typeName() { return "a template name"; }
// Null clears the reference. A name must be known to the context at this moment, but only the name
// is stored, not the template itself.
bool FieldCodec<TemplateRef>::decode(const nlohmann::json& value, TemplateRef& out, FieldContext& ctx) {
    if (value.is_null()) return out = {}, true;
    if (!value.is_string()) return fail(ctx, typeName());
    const auto name = value.get<std::string>();
    if (!ctx.hasTemplate(name)) {
        ctx.fail("no template named \"" + name + "\"");
        return false;
    }
    out = TemplateRef{name};
    return true;
}
void FieldCodec<TemplateRef>::encode(const TemplateRef& in, nlohmann::json& out) { out = in.name; }

const char* FieldCodec<Ref<GameObject>>::typeName() { return "an object reference"; }
bool FieldCodec<Ref<GameObject>>::decode(const nlohmann::json& value, Ref<GameObject>& out, FieldContext& ctx) {
    if (value.is_null()) return out = nullptr, true;
    GameObject* found = ctx.resolveObject(value);
    // Nothing is reported from here; any message about a failed lookup is left to resolveObject.
    if (!found) return false;
    out = Ref<GameObject>(found);
    return true;
}
// Writes the object's name. A reference that tests false becomes null, which decode turns back
// into an empty reference.
void FieldCodec<Ref<GameObject>>::encode(const Ref<GameObject>& in, nlohmann::json& out) {
    if (in) out = in->name();
    else out = nullptr;
}

} // namespace vellorin
