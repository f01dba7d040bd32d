// A clip named in scene content, such as a soldier's walk clip. Scene files write the clip's name; loading
// resolves it through the world's clip library and reports a clip that cannot be had.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/base/FieldCodec.h"

namespace vellorin {

struct ClipRef {
    std::shared_ptr<const AnimationClip> clip;

    // Safe on an unset reference: an empty name (which no player has) and a zero length.
    const std::string& name() const;
    float length() const { return clip ? clip->length : 0.0f; }
    explicit operator bool() const { return clip != nullptr; }
};

template <>
struct FieldCodec<ClipRef> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, ClipRef& out, FieldContext& ctx);
    static void encode(const ClipRef& in, nlohmann::json& out);
};

} // namespace vellorin
