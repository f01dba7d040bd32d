/*
 * Stores a texture reference in content as its bare name, with null for none.
 */
#include "engine/ui/TextureRef.h"

#include <nlohmann/json.hpp>

namespace vellorin {

const char* FieldCodec<TextureRef>::typeName() { return "a texture name"; }

bool FieldCodec<TextureRef>::decode(const nlohmann::json& value, TextureRef& out, FieldContext& ctx) {
    // Null clears the reference, and encode writes an empty one as null, so an unset texture
    // survives saving and loading.
    if (value.is_null()) return out = {}, true;
    if (!value.is_string()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    out = TextureRef{value.get<std::string>()};
    return true;
}

void FieldCodec<TextureRef>::encode(const TextureRef& in, nlohmann::json& out) {
    if (in)
        out = in.name;
    else
        out = nullptr;
}

} // namespace vellorin
