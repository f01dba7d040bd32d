#include "app/gl/GlClearTiles.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace vellorin {

bool GlClearTiles::any() const {
    return std::any_of(clear.begin(), clear.end(), [](std::uint8_t c) { return c != 0; });
}

// A texel beyond the tile's edge counts too: the filter blends it into the tile's outer pixels.
GlClearTiles GlClearTiles::of(const Texture2D& texture) {
    GlClearTiles tiles;
    const int width = texture.width(), height = texture.height();
    if (width < smallest || height < smallest) return tiles;
    tiles.width = width;
    tiles.height = height;
    tiles.columns = (width + tile - 1) / tile;
    tiles.rows = (height + tile - 1) / tile;
    tiles.clear.assign(static_cast<std::size_t>(tiles.columns * tiles.rows), 1);
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] == 0)
                continue;
            const int c0 = std::max(0, (x - 1) / tile), c1 = std::min(tiles.columns - 1, (x + 1) / tile);
            const int r0 = std::max(0, (y - 1) / tile), r1 = std::min(tiles.rows - 1, (y + 1) / tile);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) tiles.clear[static_cast<std::size_t>(r * tiles.columns + c)] = 0;
        }
    }
    return tiles;
}

} // namespace vellorin
