#include "app/gl/GlClearTiles.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

bool anySet(const std::vector<std::uint8_t>& flags) {
    return std::any_of(flags.begin(), flags.end(), [](std::uint8_t c) { return c != 0; });
}

// The colour all fully opaque texels share; none when two differ or none is opaque.
std::optional<glm::u8vec4> oneOpaqueColor(const Texture2D& texture) {
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    std::optional<glm::u8vec4> color;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i + 3] != 255) continue;
        const glm::u8vec4 texel(pixels[i], pixels[i + 1], pixels[i + 2], 255);
        if (!color) color = texel;
        else if (*color != texel) return std::nullopt;
    }
    return color;
}

} // namespace

bool GlClearTiles::any() const { return anySet(clear); }
bool GlClearTiles::anySolid() const { return anySet(solid); }

// A texel beyond the tile's edge counts too: the filter blends it into the tile's outer pixels.
GlClearTiles GlClearTiles::of(const Texture2D& texture) {
    GlClearTiles tiles;
    const int width = texture.width(), height = texture.height();
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    const auto alpha = [&](int x, int y) {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3];
    };
    tiles.opaque = true;
    for (std::size_t i = 3; i < pixels.size() && tiles.opaque; i += 4) tiles.opaque = pixels[i] == 255;
    if (width < smallest || height < smallest) return tiles;
    tiles.width = width;
    tiles.height = height;
    tiles.columns = (width + tile - 1) / tile;
    tiles.rows = (height + tile - 1) / tile;
    tiles.clear.assign(static_cast<std::size_t>(tiles.columns * tiles.rows), 1);
    tiles.solid.assign(tiles.clear.size(), 1);
    // Marks the tiles the texel at (x, y) is filtered into as not all of one kind.
    const auto spoil = [&](std::vector<std::uint8_t>& flags, int x, int y) {
        const int c0 = std::max(0, (x - 1) / tile), c1 = std::min(tiles.columns - 1, (x + 1) / tile);
        const int r0 = std::max(0, (y - 1) / tile), r1 = std::min(tiles.rows - 1, (y + 1) / tile);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) flags[static_cast<std::size_t>(r * tiles.columns + c)] = 0;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t a = alpha(x, y);
            if (a != 0) spoil(tiles.clear, x, y);
            if (a != 255) spoil(tiles.solid, x, y);
        }
    }
    tiles.solidColor = oneOpaqueColor(texture);
    return tiles;
}

} // namespace vellorin
