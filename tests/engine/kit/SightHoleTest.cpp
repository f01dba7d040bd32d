// The round hole of a sight picture: the circle outside which every texel a pixel may blend in is opaque, on made
// pictures and on the scope the missions ship.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/kit/SightHole.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

constexpr glm::u8vec4 opaque{5, 5, 5, 255};
constexpr glm::u8vec4 clear{0, 0, 0, 0};

// A square picture, opaque but for a see-through disc of `radius` texels about (cx, cy).
Texture2D holed(int side, float cx, float cy, float radius) {
    Texture2D picture(side, side, opaque);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (glm::length(glm::vec2(x + 0.5f - cx, y + 0.5f - cy)) < radius) picture.setPixel(x, y, clear);
    return picture;
}

// The farthest a texel that is not opaque reaches from the middle, counting its corners and the filter's reach,
// as a share of the side: what the hole must hold.
float farthestSeeThrough(const Texture2D& picture) {
    const float side = static_cast<float>(picture.width());
    float farthest = 0.0f;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.getPixel(x, y).a == 255) continue;
            for (int cy = 0; cy <= 1; ++cy)
                for (int cx = 0; cx <= 1; ++cx) {
                    const glm::vec2 corner(static_cast<float>(x + cx) - side * 0.5f,
                                           static_cast<float>(y + cy) - side * 0.5f);
                    const glm::vec2 reached = glm::abs(corner) + SightHole::filterReach;
                    farthest = std::max(farthest, glm::length(reached) / side);
                }
        }
    return farthest;
}

struct HoleCase {
    const char* what;
    int side;
    float cx, cy, radius; // texels
    float share;          // expected, of the side; 0: none
};

class SightHoles : public ::testing::TestWithParam<HoleCase> {};

TEST_P(SightHoles, TheCircleHoldsEverySeeThroughTexelAndLittleMore) {
    const HoleCase& c = GetParam();
    const Texture2D picture = holed(c.side, c.cx, c.cy, c.radius);
    const std::optional<float> share = SightHole::radiusShare(picture);
    if (c.share == 0.0f) {
        EXPECT_EQ(share, std::nullopt) << c.what;
        return;
    }
    ASSERT_TRUE(share) << c.what;
    EXPECT_NEAR(*share, c.share, 1.0f / static_cast<float>(c.side)) << c.what;
    EXPECT_GE(*share, farthestSeeThrough(picture) - 1e-6f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SightHoles,
    ::testing::Values(HoleCase{"a centred hole", 256, 128.0f, 128.0f, 100.0f, (100.0f + 1.0f + 1.5f * 1.414f) / 256.0f},
                      HoleCase{"a small centred hole", 64, 32.0f, 32.0f, 10.0f, (10.0f + 1.0f + 1.5f * 1.414f) / 64.0f},
                      // Off the middle, the circle about the middle must reach its far side.
                      HoleCase{"a hole off the middle", 256, 148.0f, 128.0f, 60.0f, (80.0f + 1.5f) / 256.0f},
                      HoleCase{"no hole at all", 128, 64.0f, 64.0f, 0.0f, 0.0f},
                      HoleCase{"a hole out to the corners", 128, 64.0f, 64.0f, 100.0f, 0.0f}));

// One faint see-through texel far out grows the circle to hold it; one in the very corner leaves no round hole.
TEST(SightHole, AStraySeeThroughTexelIsHeldOrLeavesNoRoundHole) {
    Texture2D picture = holed(256, 128.0f, 128.0f, 90.0f);
    picture.setPixel(20, 240, {0, 0, 0, 254});
    const std::optional<float> share = SightHole::radiusShare(picture);
    ASSERT_TRUE(share);
    EXPECT_NEAR(*share, glm::length(glm::vec2(109.5f, 113.5f)) / 256.0f, 0.01f);
    picture.setPixel(0, 255, {0, 0, 0, 254});
    EXPECT_EQ(SightHole::radiusShare(picture), std::nullopt);
}

// The scope every mission draws: a see-through disc in the middle, within 0.466 of its side (its soft edge
// included), opaque everywhere beyond it. Outside the circle found the view is not drawn, so a picture whose hole
// grows past it must fail here; and the circle must stay close round the hole, or the saving goes.
TEST(SightHole, TheShippedScopeIsOpaqueOutsideItsCircle) {
    std::string error;
    const auto scope = Texture2D::loadPng(std::string(VELLORIN_CONTENT_DIR) + "/textures/hud/scope.png", error);
    ASSERT_TRUE(scope) << error;
    ASSERT_EQ(scope->width(), scope->height()) << "drawn over a square";
    const std::optional<float> share = SightHole::radiusShare(*scope);
    ASSERT_TRUE(share) << "the scope has a round hole";
    EXPECT_NEAR(*share, 0.4705f, 0.002f) << "the hole's edge at 0.466 of the side, with the filter's reach";

    const float side = static_cast<float>(scope->width());
    int seeThroughNearTheEdge = 0;
    for (int y = 0; y < scope->height(); ++y)
        for (int x = 0; x < scope->width(); ++x) {
            const float distance = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - side * 0.5f) / side;
            const int alpha = scope->getPixel(x, y).a;
            if (distance > *share) {
                EXPECT_EQ(alpha, 255) << "texel " << x << ", " << y << " outside the circle";
            }
            if (distance > *share - 0.01f && alpha < 255) ++seeThroughNearTheEdge;
        }
    EXPECT_GT(seeThroughNearTheEdge, 100) << "the hole reaches to within a hundredth of the circle all round";
}

} // namespace
} // namespace vellorin
