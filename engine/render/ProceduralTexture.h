// Pictures made in code so the game's art needs no binary files: solid, checker, noise, gradient and holes.
// Content describes one as a small JSON object (content/textures/<name>.json), for example
//   {"kind": "checker", "size": [64, 64], "cell": 8, "colors": [[1, 1, 1], [0.2, 0.2, 0.2]]}
//   {"kind": "noise", "size": [128, 128], "seed": 7, "frequency": 8, "octaves": 4, "colors": [[0.2, 0.3, 0.1], [0.4, 0.6, 0.2]]}
//   {"kind": "gradient", "size": [4, 128], "direction": "vertical", "colors": [[bottom...], [top...]]}
//   {"kind": "solid", "size": [4, 4], "color": [1, 0, 0, 1]}
//   {"kind": "holes", "size": [512, 256], "color": [0, 0, 0, 1], "holes": [[170, 128, 120]], "feather": 3}
//     (a cover of `color` with clear round holes, centre and radius in pixels from the bottom left, their
//     edges softened over `feather` pixels: eyepiece masks)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Noise.h"
#include "engine/render/Texture2D.h"

namespace vellorin {

std::shared_ptr<Texture2D> solidTexture(int width, int height, const glm::vec4& color);
// Square cells of `cell` pixels; the bottom-left cell has colour `a`.
std::shared_ptr<Texture2D> checkerTexture(int width, int height, int cell, const glm::vec4& a, const glm::vec4& b);
// Blends from `low` to `high` by fractal noise over the picture.
std::shared_ptr<Texture2D> noiseTexture(int width, int height, const NoiseParams& noise, const glm::vec4& low,
                                        const glm::vec4& high);
// From `from` at the bottom (or left) to `to` at the top (or right).
std::shared_ptr<Texture2D> gradientTexture(int width, int height, const glm::vec4& from, const glm::vec4& to,
                                           bool vertical = true);

struct Hole {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};
// `color` everywhere but inside the holes, which are clear, their rims blended over `feather` pixels.
std::shared_ptr<Texture2D> holesTexture(int width, int height, const glm::vec4& color, const std::vector<Hole>& holes,
                                        float feather);

// Null with `error` naming the bad key when the description is not one of the shapes above.
std::shared_ptr<Texture2D> makeProceduralTexture(const nlohmann::json& description, std::string& error);

} // namespace vellorin
