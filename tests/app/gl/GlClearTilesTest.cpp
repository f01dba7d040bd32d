// Which tiles of a big picture the interface may leave out: only those with no visible texel in them or right
// beside them, and none at all in small pictures.
#include <gtest/gtest.h>

#include "app/gl/GlClearTiles.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

constexpr glm::u8vec4 clearTexel{0, 0, 0, 0};

TEST(GlClearTiles, AFullyClearPictureIsClearEverywhere) {
    const Texture2D picture(256, 320, clearTexel);
    const GlClearTiles tiles = GlClearTiles::of(picture);
    EXPECT_EQ(tiles.columns, 8);
    EXPECT_EQ(tiles.rows, 10);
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
    picture.setPixel(31, 40, {255, 255, 255, 1}); // right edge of column 0, row 1
    picture.setPixel(100, 200, {255, 255, 255, 255}); // inside column 3, row 6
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

} // namespace
} // namespace vellorin
