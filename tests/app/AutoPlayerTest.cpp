// The --autoplay bot through the desktop controls: when it looks, fires and zooms, and that it starts over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FireProbe.h"
#include "app/AutoPlayer.h"
#include "app/DesktopControls.h"
#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {
namespace {

constexpr float frame = 1.0f / 60.0f;

using testing::FireProbe;

class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest() {
        UiSystem::of(world);
        // With whole steps up to 12, the bot's half zoom reads as exactly 6.
        slider.maxValue = 12;
        slider.wholeNumbers = true;
    }

    // Plays up to `seconds`, writing down what the game saw each frame.
    void playUntil(double seconds) {
        // The frame count is a member, so a second call carries on where the last one stopped.
        // Time is worked out from the count instead of summed, which keeps rounding errors from
        // piling up.
        for (; frames * frame < seconds; ++frames) {
            // The bot acts before the step, so the game sees its input in the same frame.
            bot.update(frames * frame, world.screen());
            world.step(frame);
            const double now = world.time().realtimeSinceStartup;
            if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began) touchedAt.push_back(now);
            // Only changes are written down, and the first entry is the value the slider starts
            // with.
            if (zoom.empty() || zoom.back().second != slider.value()) zoom.emplace_back(now, slider.value());
        }
    }

    World world;
    Input& input = Input::of(world);
    DesktopControls controls{world};
    AutoPlayer bot{controls};
    FireProbe& controller = world.createObject("Player").addComponent<FireProbe>();
    Slider& slider = world.createObject("Slider").addComponent<Slider>();
    long long frames = 0;
    std::vector<double> touchedAt;
    std::vector<std::pair<double, float>> zoom;
};

// Allows 0.05 s either way, which is three frames.
MATCHER_P(Near, expected, "") { return std::abs(arg - expected) < 0.05; }

TEST_F(AutoPlayerTest, LooksFiresZoomsInAndOutThenStartsOver) {
    // Six seconds into the second round is just enough to reach its last shot at 13.6 s. The
    // second round repeats the first 8 s later: the drag at 0.2 comes back at 8.2.
    playUntil(AutoPlayer::period + 6.0);
    using ::testing::ElementsAre;
    EXPECT_THAT(touchedAt, ElementsAre(Near(0.2), Near(2.4), Near(8.2), Near(10.4))) << "the two drags of each round";
    EXPECT_THAT(controller.pressedAt, ElementsAre(Near(1.4), Near(3.6), Near(5.6), Near(9.4), Near(11.6), Near(13.6)));
    // The starting value and four changes, in and out once in each round.
    ASSERT_EQ(zoom.size(), 5u);
    EXPECT_EQ(zoom[1].second, 6.0f);
    EXPECT_THAT(zoom[1].first, Near(2.0));
    EXPECT_EQ(zoom[2].second, 0.0f);
    EXPECT_THAT(zoom[2].first, Near(5.0));
    EXPECT_THAT(zoom[3].first, Near(10.0));
    EXPECT_THAT(zoom[4].first, Near(13.0));
}

TEST_F(AutoPlayerTest, TheLookingDragMovesTheFingerAcrossTheScreen) {
    // Stops in the middle of the first drag, which begins at 0.2 s. The later call plays on from
    // here to 1.2 s, when the finger is up again.
    playUntil(0.6);
    ASSERT_EQ(input.touchCount(), 1);
    const Touch t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_LT(t.position.x, 0.62f * static_cast<float>(world.screen().width)) << "it drags leftwards";
    playUntil(1.2);
    EXPECT_EQ(input.touchCount(), 0) << "and lets go at the end";
}

} // namespace
} // namespace vellorin
