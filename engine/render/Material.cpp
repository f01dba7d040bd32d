// Reading and writing materials in scene files; each key goes through the codec of its type.
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/render/TextureLibrary.h"

namespace vellorin {
namespace {

// The context names the file, object and field; this adds which key of the material was wrong.
class KeyContext : public FieldContext {
public:
    KeyContext(FieldContext& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
    // Puts the key in front of the codec's message before the outer context sees it, so a bad
    // tiling is reported as material "tiling": followed by the reason. The other calls pass
    // straight through.
    void fail(std::string message) override { outer_.fail("material \"" + key_ + "\": " + message); }
    GameObject* resolveObject(const nlohmann::json& value) override { return outer_.resolveObject(value); }
    Component* resolveComponent(const nlohmann::json& value, bool (*accepts)(Component*),
                                std::string_view typeName) override {
        return outer_.resolveComponent(value, accepts, typeName);
    }
    bool hasTemplate(std::string_view name) override { return outer_.hasTemplate(name); }
    World& world() override { return outer_.world(); }

private:
    // Held by reference, so the outer context must outlive this object; readKey keeps one only for
    // the length of a single decode.
    FieldContext& outer_;
    std::string key_;
};

// The type of the member passed as out selects the codec, so changing a Material field's type also
// changes what its key accepts.
template <class T>
bool readKey(const nlohmann::json& value, const char* key, T& out, FieldContext& ctx) {
    KeyContext keyed(ctx, key);
    return FieldCodec<T>::decode(value, out, keyed);
}

} // namespace

const char* FieldCodec<Material>::typeName() { return "a material {color, texture, tiling, emission, unlit}"; }

bool FieldCodec<Material>::decode(const nlohmann::json& value, Material& out, FieldContext& ctx) {
    if (!value.is_object()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    // Keys are read into a fresh Material that replaces out only after all of them succeed, so a
    // failure leaves out untouched. Keys left out of the file take the struct's defaults, not the
    // values out held before: {"unlit": true} gives an unlit, opaque white material without a
    // texture.
    Material m;
    for (const auto& [key, item] : value.items()) {
        // Stays false for an unknown key, so that branch only has to report. Decoding stops at the
        // first bad key.
        bool ok = false;
        if (key == "color") ok = readKey(item, "color", m.color, ctx);
        else if (key == "texture") ok = readKey(item, "texture", m.mainTexture, ctx);
        else if (key == "tiling") ok = readKey(item, "tiling", m.tiling, ctx);
        else if (key == "emission") ok = readKey(item, "emission", m.emission, ctx);
        else if (key == "unlit") ok = readKey(item, "unlit", m.unlit, ctx);
        else ctx.fail("unknown material key \"" + key + "\" (color, texture, tiling, emission, unlit)");
        if (!ok) return false;
    }
    out = std::move(m);
    return true;
}

void FieldCodec<Material>::encode(const Material& in, nlohmann::json& out) {
    // Starting from an empty object drops whatever out held; indexing by key would throw on a
    // number or an array. Each key is then written, defaults included, under the name decode
    // reads.
    out = nlohmann::json::object();
    FieldCodec<glm::vec4>::encode(in.color, out["color"]);
    FieldCodec<std::shared_ptr<Texture2D>>::encode(in.mainTexture, out["texture"]);
    FieldCodec<glm::vec2>::encode(in.tiling, out["tiling"]);
    FieldCodec<glm::vec3>::encode(in.emission, out["emission"]);
    out["unlit"] = in.unlit;
}

} // namespace vellorin
