// Where text sits in its rectangle, written in content by name ("MiddleCenter").
#pragma once

#include "engine/base/FieldCodec.h"

namespace vellorin {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left/upper, 1 centre/middle, 2 right/lower.
inline int horizontalPart(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int verticalPart(TextAnchor a) { return static_cast<int>(a) / 3; }

template <>
struct FieldCodec<TextAnchor> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, TextAnchor& out, FieldContext& ctx);
    static void encode(const TextAnchor& in, nlohmann::json& out);
};

} // namespace vellorin
