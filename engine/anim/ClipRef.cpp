// Scene-field reading of clip references.
#include "engine/anim/ClipRef.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClipLibrary.h"

namespace vellorin {

// Turns clip names in scene fields into shared clips through the world's library, and clips back
// into names.
const std::string& ClipRef::name() const {
    static const std::string none;
    return clip ? clip->name : none;
}

const char* FieldCodec<ClipRef>::typeName() { return "an animation clip name"; }

bool FieldCodec<ClipRef>::decode(const nlohmann::json& value, ClipRef& out, FieldContext& ctx) {
    // Null clears the reference and counts as success; encode writes it for an empty one.
    if (value.is_null()) return out = {}, true;
    if (!value.is_string()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    std::string error;
    // The library logs a bad clip once, but each field that names it still fails here with the
    // stored reason.
    auto clip = AnimationClipLibrary::of(ctx.world()).get(value.get<std::string>(), &error);
    if (!clip) {
        ctx.fail("animation clip \"" + value.get<std::string>() + "\": " + error);
        return false;
    }
    out.clip = std::move(clip);
    return true;
}

void FieldCodec<ClipRef>::encode(const ClipRef& in, nlohmann::json& out) {
    if (in) out = in.name();
    else out = nullptr;
}

} // namespace vellorin
