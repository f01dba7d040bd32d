// The "Auto" resolution's choice of scale from the frame times it is given: where it drops to, when it waits, how
// it climbs back, its floor, and a stall starting it over. Each run starts once the first frames have settled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gl/GlAdaptiveScale.h"

namespace vellorin {
namespace {

struct Run {
    const char* name;
    std::vector<std::pair<int, double>> frames; // how many frames of how many ms, in order
    float scale;                                // after them
};

class GlAdaptiveScaleRun : public ::testing::TestWithParam<Run> {};

TEST_P(GlAdaptiveScaleRun, EndsAt) {
    GlAdaptiveScale adaptive;
    for (int i = 0; i < GlAdaptiveScale::settleFrames; ++i) adaptive.frameTook(0.2);
    ASSERT_FLOAT_EQ(adaptive.scale(), 1.0f) << "the first frames after a start upload what the scene shows";
    for (const auto& [count, ms] : GetParam().frames)
        for (int i = 0; i < count; ++i) adaptive.frameTook(ms / 1000.0);
    EXPECT_FLOAT_EQ(adaptive.scale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GlAdaptiveScaleRun,
    ::testing::Values(
        Run{"FullWhileFramesKeepTheBudget", {{200, 30.0}}, 1.0f},
        Run{"OneFrameJustOverIsLetPass", {{1, 40.0}, {1, 20.0}, {1, 40.0}}, 1.0f},
        // sqrt(28.3 / 40) of the width and height leaves 0.84: down to the step below.
        Run{"TwoFramesOverDropAsTheirTimeSays", {{2, 40.0}}, 0.8f},
        Run{"AFrameFarOverDropsOnItsOwn", {{1, 80.0}}, 0.55f},
        Run{"StillOverItDropsAgain", {{2, 40.0}, {2, 36.0}}, 0.7f},
        Run{"NeverBelowHalf", {{10, 200.0}}, 0.5f},
        Run{"QuickFramesClimbAStepAtLeast", {{1, 80.0}, {15, 21.0}}, 0.6f},
        // sqrt(23.3 / 10) of 0.55 is 0.84: most of a light frame's time is taken to be the pixels'.
        Run{"LightFramesClimbAsFarAsTheirTimeAllows", {{1, 80.0}, {15, 10.0}}, 0.8f},
        Run{"ClimbsBackToFullAndNoFurther", {{1, 80.0}, {300, 5.0}}, 1.0f},
        Run{"FramesNearTheBudgetHoldTheScale", {{1, 80.0}, {300, 27.0}}, 0.55f},
        Run{"AFrameOverStartsTheClimbsCountAgain", {{1, 80.0}, {14, 20.0}, {1, 34.0}, {14, 20.0}}, 0.55f},
        Run{"AStallStartsAgainFromFull", {{1, 80.0}, {1, 500.0}}, 1.0f},
        Run{"TheFramesAfterAStallAreLeftAside", {{1, 500.0}, {10, 80.0}}, 1.0f},
        Run{"TimesThatAreNoTimesAreLeftAside", {{1, 0.0}, {1, -5.0}}, 1.0f}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace vellorin
