// How a renderer's surface looks: a colour with opacity, an optional main texture, tiling, and light
// response. Each renderer owns its material, so changing one soldier's colour leaves the others alone.
// In a scene file: {"color": [r, g, b, a], "texture": "name", "tiling": [x, y], "emission": [r, g, b], "unlit": false}.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/render/Texture2D.h"

namespace vellorin {

struct Material {
    glm::vec4 color{1.0f};                // multiplies the texture; alpha below 1 draws it see-through
    std::shared_ptr<Texture2D> mainTexture; // none: the colour alone
    glm::vec2 tiling{1.0f};               // texture repeats across the mesh's uv square
    glm::vec3 emission{0.0f};             // light the surface gives off, added after lighting
    bool unlit = false;                   // ignore lights and fog shading, draw the colour as it is

    bool transparent() const { return color.a < 1.0f; }
};

template <>
struct FieldCodec<Material> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, Material& out, FieldContext& ctx);
    static void encode(const Material& in, nlohmann::json& out);
};

} // namespace vellorin
