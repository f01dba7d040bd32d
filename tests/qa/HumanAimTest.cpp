// The human-like aim: a reaction time within its range, a swing that settles onto a point a little off the
// target within half a second, and a settled error that grows with range and with the target's speed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/base/Random.h"
#include "qa/HumanAim.h"

namespace vellorin::testing {
namespace {

const glm::vec3 right{1.0f, 0.0f, 0.0f};
const glm::vec3 up{0.0f, 1.0f, 0.0f};

TEST(HumanAimTest, ATargetIsNoticedAfterFourToEightTenthsOfASecond) {
    Random random(5);
    HumanAim aim;
    float shortest = 10.0f, longest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        aim.noticed(100.0, random);
        float reaction = 0.0f;
        while (aim.reacting(100.0 + reaction)) reaction += 0.01f;
        shortest = std::min(shortest, reaction);
        longest = std::max(longest, reaction);
    }
    EXPECT_GE(shortest, 0.4f);
    EXPECT_LT(shortest, 0.45f);
    EXPECT_LE(longest, 0.81f);
    EXPECT_GT(longest, 0.75f);
}

TEST(HumanAimTest, TheSwingSettlesWithinHalfASecondAndStaysPut) {
    Random random(9);
    HumanAim aim;
    aim.noticed(0.0, random);
    aim.nextShot(0.0, 60.0f, 0.0f, right, up, random);
    double r = 0.0; // the swing begins once the target is noticed
    while (aim.reacting(r)) r += 0.001;
    const glm::vec3 start = aim.offset(r);
    EXPECT_FALSE(aim.settled(r + 0.3));
    EXPECT_LT(glm::length(aim.offset(r + 0.3) - aim.offset(r + 0.5)), glm::length(start - aim.offset(r + 0.5)));
    EXPECT_TRUE(aim.settled(r + 0.51));
    EXPECT_EQ(aim.offset(r + 0.6), aim.offset(r + 2.0));
    EXPECT_GT(glm::length(start), glm::length(aim.offset(r + 2.0)) * 2.0f) << "it swings in from well off";
    EXPECT_NEAR(aim.offset(r + 2.0).z, 0.0f, 1e-6f) << "the error lies across the view";
}

struct ErrorCase {
    const char* name;
    float distance, speed;
};

class HumanAimError : public ::testing::TestWithParam<ErrorCase> {
protected:
    // The mean settled error over many shots.
    static float meanError(float distance, float speed) {
        Random random(17);
        HumanAim aim;
        aim.noticed(0.0, random);
        double sum = 0.0;
        constexpr int shots = 2000;
        for (int i = 0; i < shots; ++i) {
            aim.nextShot(1.0, distance, speed, right, up, random);
            sum += glm::length(aim.offset(5.0));
        }
        return static_cast<float>(sum / shots);
    }
};

TEST_P(HumanAimError, GrowsWithRangeAndTargetSpeed) {
    const ErrorCase c = GetParam();
    EXPECT_GT(meanError(c.distance * 2.0f, c.speed), meanError(c.distance, c.speed) * 1.1f) << "farther";
    EXPECT_GT(meanError(c.distance, c.speed + 2.0f), meanError(c.distance, c.speed) * 1.1f) << "faster";
    EXPECT_GT(meanError(c.distance, c.speed), 0.01f) << "never dead on";
}

INSTANTIATE_TEST_SUITE_P(QA, HumanAimError,
                         ::testing::Values(ErrorCase{"NearAndStill", 15.0f, 0.0f}, ErrorCase{"FarAndStill", 80.0f, 0.0f},
                                           ErrorCase{"NearAndRunning", 20.0f, 4.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellorin::testing
