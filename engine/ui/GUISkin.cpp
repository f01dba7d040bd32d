/*
 * Reads and writes GUI styles and skins as JSON and sets up the built-in skin. Each decode here
 * works on a copy of its target, rejects unknown keys, reads the keys that are present and assigns
 * the copy back only when all succeeded. A failure therefore leaves the target unchanged, and a
 * missing key keeps its old value. Skins reach the style codec through member, and styles pass
 * their two states to decodeState.
 */
#include "engine/ui/GUISkin.h"

#include <nlohmann/json.hpp>

namespace vellorin {
namespace {

// Reports a problem inside a style under the style's own path ("button.normal.textColor: ...").
class NestedContext : public FieldContext {
public:
    // Keeps a reference to the outer context, which must outlive this one; here both last for a
    // single decode call.
    NestedContext(FieldContext& outer, std::string path) : outer_(outer), path_(std::move(path)) {}
    // Prefixes are added from the inside out: a bad text colour in a button arrives at the
    // outermost context as "button: normal: textColor: " and the message.
    void fail(std::string message) override { outer_.fail(path_ + ": " + message); }
    GameObject* resolveObject(const nlohmann::json& v) override { return outer_.resolveObject(v); }
    Component* resolveComponent(const nlohmann::json& v, bool (*accepts)(Component*), std::string_view t) override {
        return outer_.resolveComponent(v, accepts, t);
    }
    bool hasTemplate(std::string_view name) override { return outer_.hasTemplate(name); }
    World& world() override { return outer_.world(); }

private:
    FieldContext& outer_;
    std::string path_;
};

// A missing key counts as success and leaves out untouched, which is what makes partial objects
// valid.
template <class T>
bool member(const nlohmann::json& object, const char* key, T& out, FieldContext& ctx) {
    if (!object.contains(key)) return true;
    NestedContext nested(ctx, key);
    return FieldCodec<T>::decode(object[key], out, nested);
}

// Callers run this before reading any member, so a misspelt key is reported instead of being
// ignored. It stops at the first unknown key and expects value to be an object already.
bool onlyKeys(const nlohmann::json& object, std::initializer_list<const char*> keys, FieldContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
            ctx.fail("unknown setting \"" + it.key() + "\"");
            return false;
        }
    return true;
}

bool decodeState(const nlohmann::json& value, GUIStyleState& out, FieldContext& ctx) {
    if (!value.is_object()) return ctx.fail("expected an object with background and textColor"), false;
    // The copy keeps a good background from being applied when the textColor after it fails.
    GUIStyleState state = out;
    if (!onlyKeys(value, {"background", "textColor"}, ctx) || !member(value, "background", state.background, ctx) ||
        !member(value, "textColor", state.textColor, ctx))
        return false;
    out = state;
    return true;
}

nlohmann::json encodeState(const GUIStyleState& state) {
    nlohmann::json out;
    FieldCodec<TextureRef>::encode(state.background, out["background"]);
    FieldCodec<glm::vec4>::encode(state.textColor, out["textColor"]);
    return out;
}

} // namespace

GUISkin::GUISkin() {
    box.alignment = TextAnchor::UpperCenter;
    button.alignment = TextAnchor::MiddleCenter;
    // Pressed text goes from the default 0.9 grey to full white, the built-in skin's only sign of
    // a press because it has no backgrounds.
    button.active.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    label.wordWrap = true;
}

// Created on first use and kept until the program ends, so references to its styles stay valid
// between calls.
const GUISkin& GUISkin::builtin() {
    static const GUISkin skin;
    return skin;
}

const char* FieldCodec<GUIStyle>::typeName() { return "a GUI style"; }

bool FieldCodec<GUIStyle>::decode(const nlohmann::json& value, GUIStyle& out, FieldContext& ctx) {
    if (!value.is_object()) return ctx.fail("expected a GUI style object"), false;
    GUIStyle style = out;
    // The chain stops at the first failure, so later settings are neither read nor reported.
    if (!onlyKeys(value, {"name", "normal", "active", "fontSize", "alignment", "wordWrap"}, ctx) ||
        !member(value, "name", style.name, ctx) || !member(value, "fontSize", style.fontSize, ctx) ||
        !member(value, "alignment", style.alignment, ctx) || !member(value, "wordWrap", style.wordWrap, ctx))
        return false;
    for (const char* key : {"normal", "active"}) {
        if (!value.contains(key)) continue;
        // The states have no FieldCodec here, so member cannot read them; the context is nested by
        // hand to put the state's key in the message.
        NestedContext nested(ctx, key);
        if (!decodeState(value[key], key[0] == 'n' ? style.normal : style.active, nested)) return false;
    }
    out = std::move(style);
    return true;
}

// Writes every setting, defaults included, so decoding the result does not depend on what the
// target held before.
void FieldCodec<GUIStyle>::encode(const GUIStyle& in, nlohmann::json& out) {
    out = nlohmann::json::object();
    out["name"] = in.name;
    out["normal"] = encodeState(in.normal);
    out["active"] = encodeState(in.active);
    out["fontSize"] = in.fontSize;
    FieldCodec<TextAnchor>::encode(in.alignment, out["alignment"]);
    out["wordWrap"] = in.wordWrap;
}

const char* FieldCodec<GUISkin>::typeName() { return "a GUI skin"; }

bool FieldCodec<GUISkin>::decode(const nlohmann::json& value, GUISkin& out, FieldContext& ctx) {
    if (!value.is_object()) return ctx.fail("expected a GUI skin object"), false;
    // Starting from a copy lets a style be given in part: {"button": {"fontSize": 20}} on a new
    // skin changes the button's font size and keeps its centred alignment.
    GUISkin skin = out;
    if (!onlyKeys(value, {"box", "button", "label", "customStyles"}, ctx) || !member(value, "box", skin.box, ctx) ||
        !member(value, "button", skin.button, ctx) || !member(value, "label", skin.label, ctx) ||
        !member(value, "customStyles", skin.customStyles, ctx))
        return false;
    out = std::move(skin);
    return true;
}

void FieldCodec<GUISkin>::encode(const GUISkin& in, nlohmann::json& out) {
    out = nlohmann::json::object();
    FieldCodec<GUIStyle>::encode(in.box, out["box"]);
    FieldCodec<GUIStyle>::encode(in.button, out["button"]);
    FieldCodec<GUIStyle>::encode(in.label, out["label"]);
    FieldCodec<std::vector<GUIStyle>>::encode(in.customStyles, out["customStyles"]);
}

} // namespace vellorin
