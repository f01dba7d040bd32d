// How see-through a picture is, found once when it is loaded: whether every texel is opaque, and for big pictures
// which square tiles hold no visible texel (the interface leaves them out when it draws the picture at about its
// size: a round sight's see-through middle, a frame's empty inside) and which hold only opaque ones (drawn without
// blending, and without reading the picture when all its opaque texels share one colour). Tiles are counted in
// the texture's own order, bottom row first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace vellorin {

class Texture2D;

struct GlClearTiles {
    // Texels on a side: small enough that a round sight's thin rings and cross hairs leave most of their tiles
    // clear or solid, large enough that the runs of tiles stay a few hundred quads.
    static constexpr int tile = 8;
    static constexpr int smallest = 256; // pictures smaller on either side are drawn whole

    bool opaque = false; // every texel's alpha is full, so the picture hides what is under it
    int width = 0; // of the texture, in texels
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> clear; // rows * columns, 1 where the tile and a texel around it are fully transparent
    std::vector<std::uint8_t> solid; // rows * columns, 1 where the tile and a texel around it are fully opaque
    // The one colour of every opaque texel, when they share one (a sight's black surround): the solid tiles then
    // show that colour whatever the filter, and are drawn as plain quads without reading the picture.
    std::optional<glm::u8vec4> solidColor;

    bool any() const;      // some tile is clear
    bool anySolid() const; // some tile is solid
    bool isClear(int column, int row) const { return clear[index(column, row)] != 0; }
    bool isSolid(int column, int row) const { return solid[index(column, row)] != 0; }

    static GlClearTiles of(const Texture2D& texture);

private:
    std::size_t index(int column, int row) const { return static_cast<std::size_t>(row * columns + column); }
};

} // namespace vellorin
