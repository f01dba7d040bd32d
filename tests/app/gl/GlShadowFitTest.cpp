// When the shadow picture's fit moves, and when the kept picture of the still casters pays: a view that holds
// still or pans slowly through the scope keeps its fit and soon uses the kept picture; one carried along quickly
// keeps drawing every caster.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/GlShadowFit.h"
#include "tests/app/gl/ForwardCamera.h"

namespace vellorin {
namespace {

const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));

struct Pan {
    const char* what;
    float degreesPerDraw; // turning about the vertical
    float metresPerDraw;  // moving ahead
    bool keptPictureUsed;
};

class GlShadowFitPan : public ::testing::TestWithParam<Pan> {};

// A scope's view (6° high, far 1500) followed for 300 shadow draws; the game's cameras look down +z.
TEST_P(GlShadowFitPan, TheKeptPictureIsUsedUnlessTheViewMovesQuickly) {
    CameraDraw draw;
    draw.projection = glm::perspectiveLH_NO(glm::radians(6.0f), 1.0f, 0.1f, 1500.0f);
    GlShadowFit fit;
    int moves = 0, directAtEnd = 0;
    for (std::uint64_t n = 1; n <= 300; ++n) {
        const float turn = glm::radians(GetParam().degreesPerDraw) * static_cast<float>(n);
        const glm::vec3 eye(0.0f, 20.0f, GetParam().metresPerDraw * static_cast<float>(n));
        const glm::vec3 ahead(std::sin(turn), -0.05f, std::cos(turn));
        draw.view = glm::lookAtLH(eye, eye + ahead, glm::vec3(0.0f, 1.0f, 0.0f));
        moves += fit.follow(draw, sun, n);
        if (n > 250) directAtEnd += fit.drawDirect();
    }
    EXPECT_EQ(directAtEnd == 0, GetParam().keptPictureUsed) << moves << " moves of the fit in 300 draws";
    EXPECT_GE(fit.sphere().radius, GlShadowFit::reach / 2.0f) << "the fit holds the view's near part";
    EXPECT_LE(fit.sphere().radius, GlShadowFit::reach) << "and no more of it";
}

INSTANTIATE_TEST_SUITE_P(Views, GlShadowFitPan,
                         ::testing::Values(Pan{"Still", 0.0f, 0.0f, true}, Pan{"AimingSlowly", 0.05f, 0.0f, true},
                                           Pan{"CarriedAlong", 0.0f, 3.0f, false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST(GlShadowFit, ANewLightMovesTheFit) {
    const CameraDraw draw = testing::forwardCamera(CameraClearFlags::Skybox); // any view will do
    GlShadowFit fit;
    EXPECT_TRUE(fit.follow(draw, sun, 1));
    EXPECT_FALSE(fit.follow(draw, sun, 2));
    EXPECT_TRUE(fit.follow(draw, glm::vec3(0.0f, -1.0f, 0.0f), 3));
    fit.forget();
    EXPECT_TRUE(fit.follow(draw, glm::vec3(0.0f, -1.0f, 0.0f), 4)) << "a forgotten fit is made again";
}

} // namespace
} // namespace vellorin
