// The frame counter's reading over half-second windows and where its box sits on the screen.
#include <gtest/gtest.h>

#include "app/FrameCounter.h"
#include "engine/ui/FontMetrics.h"

namespace vellorin {
namespace {

struct Pace {
    friend std::ostream& operator<<(std::ostream& os, const Pace& p) { return os << p.name; }
    const char* name;
    double frameSeconds;
    const char* reading;
};

class FrameCounterPace : public ::testing::TestWithParam<Pace> {};

TEST_P(FrameCounterPace, ReadsTheRateAndMeanFrameTimeOfTheLastHalfSecond) {
    FrameCounter counter;
    double now = 100.0;
    EXPECT_FALSE(counter.frameEnded(now)) << "the first frame only starts the clock";
    bool changed = false;
    while (!changed) changed = counter.frameEnded(now += GetParam().frameSeconds);
    EXPECT_EQ(counter.reading(), GetParam().reading);
    EXPECT_FALSE(counter.frameEnded(now + GetParam().frameSeconds)) << "a new reading waits for the next window";
}

INSTANTIATE_TEST_SUITE_P(App, FrameCounterPace,
                         ::testing::Values(Pace{"Sixty", 1.0 / 60.0, "fps 60.0  16.7 ms"},
                                           Pace{"Thirty", 1.0 / 30.0, "fps 30.0  33.3 ms"},
                                           Pace{"Nine", 0.113, "fps 8.8  113.0 ms"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FrameCounter, ShowsDashesUntilItsFirstReading) {
    FrameCounter counter;
    MonospaceFontMetrics metrics;
    counter.frameEnded(0.0);
    counter.frameEnded(0.1);
    EXPECT_EQ(counter.reading(), "fps --");
    const DrawList list = counter.drawList(Screen{}, metrics);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, "fps --");
}

TEST(FrameCounter, SitsInsideTheBottomRightCornerWithItsTextInItsBox) {
    FrameCounter counter;
    for (int i = 0; i <= 40; ++i) counter.frameEnded(i / 60.0);
    ASSERT_NE(counter.reading(), "fps --");
    MonospaceFontMetrics metrics;
    for (const Screen screen : {Screen{1280, 720, 96.0f}, Screen{640, 360, 96.0f}, Screen{2400, 1080, 420.0f}}) {
        const DrawList list = counter.drawList(screen, metrics);
        ASSERT_EQ(list.size(), 2u);
        const Rect& box = list[0].rect;
        const Rect& text = list[1].rect;
        EXPECT_EQ(list[1].text, counter.reading());
        EXPECT_GT(box.x, screen.width / 2.0f) << "right half";
        EXPECT_GT(box.y, screen.height / 2.0f) << "bottom half (the origin is top left)";
        EXPECT_LE(box.x + box.width, static_cast<float>(screen.width));
        EXPECT_LE(box.y + box.height, static_cast<float>(screen.height));
        EXPECT_GE(text.x, box.x);
        EXPECT_LE(text.x + text.width, box.x + box.width);
        EXPECT_GE(text.y, box.y);
        EXPECT_LE(text.y + text.height, box.y + box.height);
        EXPECT_LT(list[0].color.a, 1.0f) << "the game shows through";
    }
}

} // namespace
} // namespace vellorin
