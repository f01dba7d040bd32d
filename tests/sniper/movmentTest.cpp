// The side mover: its touch zones as the platform reports touches, 0.5 units per second while a finger rests on
// a zone, stopping on the spots with their arrows hidden, the move sound, and no side moves through the scope.
#include <gtest/gtest.h>

#include "sniper/HudFixture.h"
#include "sniper/movment.h"

namespace vellorin::testing {
namespace {

class movmentTest : public HudFixture {
protected:
    static constexpr float W = 1280.0f, H = 720.0f;
    // Inside the zones, in touch coordinates (origin bottom left).
    static constexpr glm::vec2 rightZone{0.95f * W, 0.45f * H};
    static constexpr glm::vec2 leftZone{0.1f * W, 0.45f * H};

    movment& mover() { return *object("Player").getComponent<movment>(); }
    float x() { return object("Player").transform().position().x; }
    void holdFor(glm::vec2 point, float seconds) {
        hold(point);
        run(seconds);
        lift(point);
        step();
    }
};

TEST_F(movmentTest, ZonesSitAtTheirScreenFractions) {
    start();
    EXPECT_EQ(mover().rightRect, Rect(0.92f * W, 0.42f * H, 0.065f * W, 0.07f * W));
    EXPECT_EQ(mover().leftRect, Rect(0.085f * W, 0.42f * H, 0.065f * W, 0.07f * W));
}

struct ZoneCase {
    glm::vec2 touch; // origin bottom left
    float direction; // +1 right, -1 left, 0 no move
};

class movmentZoneTest : public movmentTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(movmentZoneTest, MovesOnlyForTouchesInsideAZone) {
    start();
    holdFor(GetParam().touch, 1.0f);
    EXPECT_NEAR(x(), 0.5f * GetParam().direction, 1e-4f) << GetParam().touch.x << ", " << GetParam().touch.y;
}

// The right zone spans x 1177.6 .. 1260.8 and y 302.4 .. 392 (from the bottom); the left one x 108.8 .. 192.
INSTANTIATE_TEST_SUITE_P(Touches, movmentZoneTest,
                         ::testing::Values(ZoneCase{{1200, 320}, 1}, ZoneCase{{1178, 303}, 1},
                                           ZoneCase{{1260, 391}, 1}, ZoneCase{{1200, 400}, 0},
                                           ZoneCase{{1170, 320}, 0}, ZoneCase{{1265, 320}, 0},
                                           ZoneCase{{1200, 300}, 0}, ZoneCase{{150, 320}, -1},
                                           ZoneCase{{110, 391}, -1}, ZoneCase{{100, 320}, 0},
                                           ZoneCase{{150, 400}, 0},
                                           // the right zone's point with y counted from the top
                                           ZoneCase{{1200, 720 - 320}, 0}));

TEST_F(movmentTest, MovesHalfAUnitPerSecondOnlyWhileTheFingerRests) {
    start();
    holdFor(rightZone, 1.0f);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    EXPECT_FALSE(mover().moveRight);
    run(1.0f);
    EXPECT_NEAR(x(), 0.5f, 1e-4f) << "no finger, no move";
    holdFor(rightZone, 2.0f);
    EXPECT_NEAR(x(), 1.5f, 1e-4f);
}

TEST_F(movmentTest, StopsOnTheRightSpotAndHidesItsArrow) {
    start();
    holdFor(rightZone, 5.0f);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_FALSE(mover().moveRight);
    EXPECT_FALSE(shown("RightArrow"));
    EXPECT_FALSE(shown("RightGlow"));
    EXPECT_TRUE(shown("LeftArrow"));
    EXPECT_TRUE(shown("LeftGlow"));

    hold(leftZone); // away from the right spot: every arrow is back
    steps(2);
    EXPECT_LT(x(), 2.0f);
    EXPECT_TRUE(shown("RightArrow"));
    EXPECT_TRUE(shown("RightGlow"));
    run(9.0f);
    lift(leftZone);
    step();
    EXPECT_FLOAT_EQ(x(), -2.0f);
    EXPECT_FALSE(shown("LeftArrow"));
    EXPECT_FALSE(shown("LeftGlow"));
    EXPECT_TRUE(shown("RightArrow"));
}

TEST_F(movmentTest, TheMoveSoundPlaysWhileMovingWithSoundOn) {
    start();
    hold(rightZone);
    steps(3);
    EXPECT_TRUE(soundEnabled("PlayerMovementSound"));
    lift(rightZone);
    steps(3);
    EXPECT_FALSE(soundEnabled("PlayerMovementSound"));
}

TEST_F(movmentTest, TheMoveIsSilentWithSoundOff) {
    start("Level1", 0, 10, "False");
    hold(rightZone);
    steps(30);
    EXPECT_GT(x(), 0.0f);
    EXPECT_FALSE(soundEnabled("PlayerMovementSound"));
}

TEST_F(movmentTest, NoSideMovesThroughTheScope) {
    start();
    slider().setValue(4);
    step();
    ASSERT_TRUE(Gun::gunIsZoomed);
    holdFor(rightZone, 1.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FALSE(shown("RightArrow")) << "the arrows stay hidden through the scope";
}

TEST_F(movmentTest, AMoveUnderWayStopsWhenTheScopeComesUp) {
    start();
    hold(rightZone);
    run(0.5f);
    slider().setValue(4);
    steps(2); // the sight is drawn zoomed from here on
    const float scopedAt = x();
    run(1.0f);
    EXPECT_FLOAT_EQ(x(), scopedAt);
    lift(rightZone);
    step();
    slider().setValue(0);
    steps(2);
    hold(rightZone);
    run(0.5f);
    EXPECT_GT(x(), scopedAt) << "moves again once the scope is down";
}

TEST_F(movmentTest, TheFrozenGameDoesNotMove) {
    start();
    world.time().timeScale = 0.0f;
    holdFor(rightZone, 1.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(movmentTest, MissingSpotsAreReportedOnce) {
    start("Bare");
    hold({1200, 320});
    run(0.5f);
    EXPECT_EQ(log.count("movment on \"Player\": Rtarget is not set; the player cannot move right"), 1u);
    EXPECT_FLOAT_EQ(object("Player").transform().position().x, 0.0f);
}

} // namespace
} // namespace vellorin::testing
