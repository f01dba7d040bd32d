// The frame counter's reading over half-second windows and where its box sits on the screen.
#include <gtest/gtest.h>

#include "app/FrameCounter.h"
#include "engine/ui/FontMetrics.h"

namespace vellorin {
namespace {

// Gives a FrameCounter made-up frame times in place of a real clock, then reads its text and the
// draw list it builds. The timing tests go on until frameEnded() returns true, which marks the end
// of a window of half a second and a new reading(). The layout tests rely on a list of exactly two
// commands, the box first and its text second, and hold the box against the screen and the
// interface's own draw lists. The name in Pace labels both the generated test and a failed case.
struct Pace {
    friend std::ostream& operator<<(std::ostream& os, const Pace& p) { return os << p.name; }
    const char* name;
    double frameSeconds;
    const char* reading;
};

class FrameCounterPace : public ::testing::TestWithParam<Pace> {};

TEST_P(FrameCounterPace, ReadsTheRateAndMeanFrameTimeOfTheLastHalfSecond) {
    FrameCounter counter;
    // The clock starts far from zero, so the counter has to measure from its first call and not
    // from time 0.
    double now = 100.0;
    EXPECT_FALSE(counter.frameEnded(now)) << "the first frame only starts the clock";
    // A window closes at the first frame that reaches half a second, and the rate is taken over
    // its true length. At 0.113 s a frame that is the fifth frame, at 0.565 s: 5 / 0.565 = 8.8
    // fps. Dividing by a flat 0.5 s would give 10. The loop would not end if the counter never
    // reported a reading.
    bool changed = false;
    while (!changed) changed = counter.frameEnded(now += GetParam().frameSeconds);
    EXPECT_EQ(counter.reading(), GetParam().reading);
    EXPECT_FALSE(counter.frameEnded(now + GetParam().frameSeconds)) << "a new reading waits for the next window";
}

// The last argument makes each name the suffix of a test name, where GoogleTest takes only
// letters, digits and underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(App, FrameCounterPace,
                         ::testing::Values(Pace{"Sixty", 1.0 / 60.0, "fps 60.0  16.7 ms"},
                                           Pace{"Thirty", 1.0 / 30.0, "fps 30.0  33.3 ms"},
                                           Pace{"Nine", 0.113, "fps 8.8  113.0 ms"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FrameCounter, SaysHowBigTheViewIsDrawnWhenItIsSmaller) {
    FrameCounter counter;
    // The half second is full at i = 15 (15 / 30 = 0.5), so the loop reaches the first reading and
    // ends well before a second. The other argument, 0.6, is what adds the 60% to the text; the
    // tests that leave it out get no such part.
    for (int i = 0; i <= 16; ++i) counter.frameEnded(i / 30.0, 0.6f);
    EXPECT_EQ(counter.reading(), "fps 30.0  33.3 ms  3D 60%");
}

TEST(FrameCounter, ShowsDashesUntilItsFirstReading) {
    FrameCounter counter;
    MonospaceFontMetrics metrics;
    // Only 0.1 s passes between the two calls, too little for a reading, yet the box must be drawn
    // all the same.
    counter.frameEnded(0.0);
    counter.frameEnded(0.1);
    EXPECT_EQ(counter.reading(), "fps --");
    const DrawList list = counter.drawList(Screen{}, metrics);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, "fps --");
}

TEST(FrameCounter, SitsInsideTheBottomRightCornerWithItsTextInItsBox) {
    FrameCounter counter;
    // 40 frames at 60 a second are 0.67 s, enough for a real reading. It is longer than the
    // dashes, so the box is checked around the wider text.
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

// What lies in the interface's corners and where the box goes: a button or icon in the bottom-right corner
// lifts it right above; a column of them up past the middle sends it on to the bottom-left, top-right and
// top-left corners; bars, backdrops and empty or hidden lines leave it in the corner.
TEST(FrameCounter, KeepsClearOfTheInterfacesWordsAndButtons) {
    const Screen screen{1280, 720, 96.0f};
    const auto caption = [](Rect rect) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = rect;
        c.text = "SKIP";
        return c;
    };
    // Unlike `caption`, this leaves the kind at DrawCommand's default and sets no text.
    const auto quad = [](Rect rect, const char* texture) {
        DrawCommand c;
        c.rect = rect;
        c.texture = texture;
        return c;
    };
    const Rect skip(1085.0f, 627.0f, 170.0f, 68.0f), fire(1100.0f, 560.0f, 140.0f, 140.0f);
    // A column covers y from 300 to 720 and a row y from 0 to 400. Each crosses the middle at 360,
    // so the box cannot clear it and stay in the same half. At x = 1080 they reach the right edge,
    // 1080 + 200 = 1280.
    const auto column = [](float x) { return Rect(x, 300.0f, 200.0f, 420.0f); };
    const auto row = [](float x) { return Rect(x, 0.0f, 200.0f, 400.0f); };
    DrawCommand hidden = caption(skip), empty = caption(skip);
    // Both lie where the skip button would lift the box, but one is fully transparent and the
    // other has no words, so neither may move it.
    hidden.color.a = 0.0f;
    empty.text.clear();
    struct Case {
        const char* what;
        DrawList interface;
        bool right, bottom;
        float below; // the box's bottom edge is at most here
    };
    // The strictest bound wins: the fire button starts at 560, but the caption over it starts at
    // 530, so the box must end at 530 or higher. With all four corners taken the box returns to
    // the first one, bottom right, and overlaps what is there. The full-width bar and mask count
    // as background, so 720, the screen's edge, stays the only limit.
    const std::vector<Case> cases = {
        {"nothing", {}, true, true, 720.0f},
        {"a plain button's box", {quad(skip, "")}, true, true, skip.y},
        {"a caption", {caption(Rect(1100.0f, 660.0f, 170.0f, 36.0f))}, true, true, 660.0f},
        {"a fire button's icon", {quad(fire, "fire")}, true, true, fire.y},
        {"the fire button and a caption over it", {quad(fire, "fire"), caption(Rect(1150.0f, 530.0f, 100.0f, 30.0f))},
         true, true, 530.0f},
        {"a column up past the middle on the right", {caption(column(1080.0f))}, false, true, 720.0f},
        {"columns in both bottom corners", {caption(column(1080.0f)), caption(column(0.0f))}, true, false, 360.0f},
        {"and down the top right",
         {caption(column(1080.0f)), caption(column(0.0f)), caption(row(1080.0f))}, false, false, 360.0f},
        {"everywhere", {caption(column(1080.0f)), caption(column(0.0f)), caption(row(1080.0f)), caption(row(0.0f))},
         true, true, 720.0f},
        {"a plain bar", {quad(Rect(0.0f, 640.0f, 1280.0f, 80.0f), "")}, true, true, 720.0f},
        {"a mask over the whole screen", {quad(Rect(0.0f, 0.0f, 1280.0f, 720.0f), "mask")}, true, true, 720.0f},
        {"an empty line and a hidden caption", {empty, hidden}, true, true, 720.0f},
    };
    FrameCounter counter;
    MonospaceFontMetrics metrics;
    for (const Case& c : cases) {
        const DrawList list = counter.drawList(screen, metrics, {&c.interface});
        ASSERT_EQ(list.size(), 2u) << c.what;
        const Rect& box = list[0].rect;
        // Comparing both sides as truth values catches a box that moved without need as well as
        // one that failed to move. 640 and 360 are the middle of the screen set above.
        EXPECT_EQ(box.x > 640.0f, c.right) << c.what;
        EXPECT_EQ(box.y > 360.0f, c.bottom) << c.what;
        EXPECT_LE(box.y + box.height, c.below) << c.what;
        // Lifting the box above an obstacle must not push it off the screen, which the upper bound
        // alone would let pass.
        EXPECT_GE(box.x, 0.0f) << c.what;
        EXPECT_GE(box.y, 0.0f) << c.what;
        EXPECT_TRUE(list[1].rect.x >= box.x && list[1].rect.y >= box.y) << c.what << ": the text stays in its box";
    }
}

} // namespace
} // namespace vellorin
