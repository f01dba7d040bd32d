// Which tiles of a big picture the interface may leave out: only those with no visible texel in them or right
// beside them, and none at all in small pictures; which it may draw without blending: only those with no texel
// short of opaque in them or beside them; and whether a picture is opaque through and through.
#include <gtest/gtest.h>

#include "app/gl/GlClearTiles.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

constexpr glm::u8vec4 clearTexel{0, 0, 0, 0};
constexpr int tile = GlClearTiles::tile;

TEST(GlClearTiles, AFullyClearPictureIsClearEverywhere) {
    const Texture2D picture(256, 320, clearTexel);
    const GlClearTiles tiles = GlClearTiles::of(picture);
    EXPECT_EQ(tiles.columns, 256 / tile);
    EXPECT_EQ(tiles.rows, 320 / tile);
    EXPECT_TRUE(tiles.any());
    for (int row = 0; row < tiles.rows; ++row)
        for (int column = 0; column < tiles.columns; ++column) EXPECT_TRUE(tiles.isClear(column, row));
}

TEST(GlClearTiles, AnOpaquePictureHasNoClearTile) {
    const Texture2D picture(512, 512);
    EXPECT_FALSE(GlClearTiles::of(picture).any());
}

TEST(GlClearTiles, ASmallPictureIsNeverSplit) {
    const Texture2D picture(128, 512, clearTexel);
    const GlClearTiles tiles = GlClearTiles::of(picture);
    EXPECT_EQ(tiles.columns, 0);
    EXPECT_FALSE(tiles.any());
}

// A texel on a tile's edge also keeps the neighbour it is filtered into; one inside a tile keeps only its own.
TEST(GlClearTiles, AVisibleTexelKeepsItsTileAndTheNeighbourItTouches) {
    Texture2D picture(256, 256, clearTexel);
    picture.setPixel(tile - 1, tile + tile / 4, {255, 255, 255, 1}); // right edge of column 0, row 1
    picture.setPixel(3 * tile + tile / 2, 6 * tile + tile / 2, {255, 255, 255, 255}); // inside column 3, row 6
    const GlClearTiles tiles = GlClearTiles::of(picture);
    EXPECT_FALSE(tiles.isClear(0, 1));
    EXPECT_FALSE(tiles.isClear(1, 1));
    EXPECT_TRUE(tiles.isClear(0, 0));
    EXPECT_TRUE(tiles.isClear(2, 1));
    EXPECT_FALSE(tiles.isClear(3, 6));
    EXPECT_TRUE(tiles.isClear(2, 6));
    EXPECT_TRUE(tiles.isClear(4, 6));
    EXPECT_TRUE(tiles.isClear(3, 5));
}

// A picture is opaque only when every texel is: one clear texel or one at alpha 254 is enough to let light through.
TEST(GlClearTiles, APictureIsOpaqueOnlyWhenEveryTexelIs) {
    struct Case {
        const char* name;
        int width, height;
        glm::ivec2 odd;      // the texel set apart, if any
        std::uint8_t alpha;  // its alpha
        bool opaque;
    };
    const Case cases[] = {
        {"opaque", 8, 8, {-1, -1}, 255, true},
        {"opaque, one texel", 1, 1, {-1, -1}, 255, true},
        {"one clear texel", 8, 8, {5, 2}, 0, false},
        {"alpha 254 in a corner", 8, 8, {7, 7}, 254, false},
        {"alpha 254 first", 16, 4, {0, 0}, 254, false},
        {"big and opaque", 300, 260, {-1, -1}, 255, true},
        {"big, one texel at 254", 300, 260, {299, 259}, 254, false},
    };
    for (const Case& c : cases) {
        Texture2D picture(c.width, c.height, {10, 20, 30, 255});
        picture.setPixel(c.odd.x, c.odd.y, {10, 20, 30, c.alpha});
        EXPECT_EQ(GlClearTiles::of(picture).opaque, c.opaque) << c.name;
    }
}

// A texel short of opaque spoils its tile and the neighbour it is filtered into for drawing without blending;
// tiles that are clear are not solid.
TEST(GlClearTiles, ATexelShortOfOpaqueSpoilsItsTileAndTheNeighbourItTouches) {
    Texture2D picture(256, 256, {1, 2, 3, 255});
    picture.setPixel(tile, 2 * tile + tile / 2, {1, 2, 3, 254}); // left edge of column 1, row 2
    const int last = 256 / tile - 1, cornerStart = 256 - 2 * tile + tile / 2; // the last tile and a half clear
    for (int y = cornerStart; y < 256; ++y)
        for (int x = cornerStart; x < 256; ++x) picture.setPixel(x, y, clearTexel);
    const GlClearTiles tiles = GlClearTiles::of(picture);
    EXPECT_FALSE(tiles.opaque);
    EXPECT_FALSE(tiles.isSolid(1, 2));
    EXPECT_FALSE(tiles.isSolid(0, 2));
    EXPECT_TRUE(tiles.isSolid(2, 2));
    EXPECT_TRUE(tiles.isSolid(1, 1));
    EXPECT_TRUE(tiles.isSolid(1, 3));
    EXPECT_TRUE(tiles.isClear(last, last));
    EXPECT_FALSE(tiles.isSolid(last, last));
    EXPECT_FALSE(tiles.isSolid(last - 1, last - 1)) << "beside the clear corner";
    EXPECT_TRUE(tiles.anySolid());
    EXPECT_FALSE(GlClearTiles::of(Texture2D(256, 256, clearTexel)).anySolid());
}

// The solid tiles may be drawn in one plain colour only when every opaque texel of the picture has it.
TEST(GlClearTiles, TheOpaqueTexelsShareAColourOnlyWhenEveryOneHasIt) {
    struct Case {
        const char* name;
        glm::u8vec4 odd; // set at one texel of a picture opaque dark grey on its left half, clear on its right
        std::optional<glm::u8vec4> color;
    };
    const glm::u8vec4 grey{5, 5, 5, 255};
    const Case cases[] = {
        {"one grey", grey, grey},
        {"one texel a shade lighter", {6, 5, 5, 255}, std::nullopt},
        {"a soft texel of another colour", {25, 63, 38, 40}, grey},
        {"a clear texel of another colour", {255, 0, 0, 0}, grey},
    };
    for (const Case& c : cases) {
        Texture2D picture(256, 256, clearTexel);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 128; ++x) picture.setPixel(x, y, grey);
        picture.setPixel(40, 200, c.odd);
        EXPECT_EQ(GlClearTiles::of(picture).solidColor, c.color) << c.name;
    }
    EXPECT_FALSE(GlClearTiles::of(Texture2D(256, 256, clearTexel)).solidColor) << "no opaque texel";
}

} // namespace
} // namespace vellorin
