// Which square tiles of a big picture hold no visible texel, so the interface can leave them out when it draws the
// picture at about its size (a round sight's see-through middle, a frame's empty inside). Tiles are counted in the
// texture's own order, bottom row first.
#pragma once

#include <cstdint>
#include <vector>

namespace vellorin {

class Texture2D;

struct GlClearTiles {
    static constexpr int tile = 32;     // texels on a side
    static constexpr int smallest = 256; // pictures smaller on either side are drawn whole

    int width = 0; // of the texture, in texels
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> clear; // rows * columns, 1 where the tile and a texel around it are fully transparent

    bool any() const;
    bool isClear(int column, int row) const { return clear[static_cast<std::size_t>(row * columns + column)] != 0; }

    static GlClearTiles of(const Texture2D& texture);
};

} // namespace vellorin
