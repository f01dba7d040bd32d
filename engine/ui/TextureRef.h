// A texture named in content ("ui/crosshair"). The UI only passes names on in its draw lists; the drawing
// backend loads the pixels, and a size lookup (UiSystem::setTextureSizes) tells layout how big they are.
#pragma once

#include <string>

#include "engine/base/FieldCodec.h"

namespace vellorin {

struct TextureRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

template <>
struct FieldCodec<TextureRef> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, TextureRef& out, FieldContext& ctx);
    static void encode(const TextureRef& in, nlohmann::json& out);
};

} // namespace vellorin
