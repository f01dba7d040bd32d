// Where canvas elements land on the screen: anchors, pivot, size, position, the object's scale and the
// canvas's scaling to the screen.
#include "UiFixture.h"

namespace vellorin::testing {
namespace {

using CanvasLayoutTest = UiFixture;

// Places elements on an 800 × 600 screen and compares the pixel rectangle that guiRect gives with
// one worked out by hand. LayoutCase holds the layout inputs of a single element and CanvasLayout
// runs one case per test, while the tests after it cover nesting, scaling to the screen and
// elements without a rectangle. Positions on the canvas count y upwards and the expected
// rectangles count it downwards from the top. No test here steps the world, so guiRect has to
// reflect a changed setting at once.
struct LayoutCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size, scale;
    Rect expected; // pixels, origin top left, on 800 × 600
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.what; }
};

class CanvasLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CanvasLayout, PlacesTheElement) {
    const LayoutCase& c = GetParam();
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& e = element("e", canvas, c.position, c.size);
    auto& rt = *e.getComponent<RectTransform>();
    // The element is made with position and size only. Anchors, pivot and scale are set afterwards
    // and must still count in the rectangle.
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.setLocalScale({c.scale, 1.0f});
    EXPECT_EQ(ui.guiRect(e), c.expected);
}

// Size is added to the span between the anchors, so the margins case gives 800 - 20 = 780 by 600 -
// 40 = 560, shared evenly round the centre. For "bottom left" the top edge is 600 - 20 - 40 = 540.
// Scale works about the pivot: the bar shrinks from 200 to 100 with its left edge fixed, and the
// centred box grows to 200 both ways from x 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasLayout,
    ::testing::Values(
        LayoutCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1, 1}, {350, 250, 100, 100}},
        LayoutCase{"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1, 1}, {0, 0, 800, 600}},
        LayoutCase{
            "stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {1, 1}, {10, 20, 780, 560}},
        LayoutCase{"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {1, 1}, {10, 540, 50, 40}},
        LayoutCase{"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}, {690, 10, 100, 50}},
        LayoutCase{"bar at half width", {0, .5f}, {0, .5f}, {0, .5f}, {0, 0}, {200, 20}, {.5f, 1}, {0, 290, 100, 20}},
        LayoutCase{"scaled about its centre",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {100, 100},
                   {2, 1},
                   {300, 250, 200, 100}},
        LayoutCase{"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 60}, {1, 1}, {0, 0, 800, 60}}));

TEST_F(CanvasLayoutTest, ChildrenLayOutInsideTheirParentAndTakeItsScale) {
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& panel = element("panel", canvas, {-200, 0}, {400, 300}); // centre at (200, 300)
    // Halves the panel about its centre: 400 × 300 becomes 200 × 150 at (100, 225). The corner
    // element shrinks from 40 to 20 along with it and stays centred on the panel's top right, at
    // (300, 225).
    panel.transform().setLocalScale({0.5f, 0.5f, 1.0f});
    GameObject& corner = element("corner", panel, {0, 0}, {40, 40}, {1, 1}); // on the panel's top right
    EXPECT_EQ(ui.guiRect(panel), Rect(100, 225, 200, 150));
    EXPECT_EQ(ui.guiRect(corner), Rect(290, 215, 20, 20));
}

TEST_F(CanvasLayoutTest, CanvasScalesWithTheScreenByWidthHeightOrBetween) {
    GameObject& canvasObject = makeCanvas("Canvas");
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    GameObject& e = element("e", canvasObject, {0, 0}, {100, 100});
    canvas.scaleWithScreenSize = true;
    // Half the screen in both directions, so the scale is 2 and 100 units cover 200 pixels.
    canvas.referenceResolution = {400, 300};
    EXPECT_EQ(ui.guiRect(e), Rect(300, 200, 200, 200));

    // Width and height now disagree: 1600 / 800 is 2 and 600 / 600 is 1. With the match value
    // untouched the width decides, and at 1 the height does.
    world.screen().width = 1600;
    canvas.referenceResolution = {800, 600};
    EXPECT_FLOAT_EQ(canvas.pixelScale(world.screen()), 2.0f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.pixelScale(world.screen()), 1.0f);
    canvas.matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean of 2 and 1, not the plain average of 1.5.
    EXPECT_FLOAT_EQ(canvas.pixelScale(world.screen()), std::sqrt(2.0f));

    canvas.referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas.pixelScale(world.screen()), 1.0f) << "a missing reference size does not divide by zero";
}

TEST_F(CanvasLayoutTest, ElementsOutsideActiveCanvasesHaveNoRectangle) {
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& e = element("e", canvas, {0, 0}, {10, 10});
    GameObject& loose = world.createObject("loose");
    EXPECT_FALSE(ui.guiRect(loose));
    e.setActive(false);
    EXPECT_FALSE(ui.guiRect(e));
    // Switched back on so that the disabled canvas alone explains the missing rectangle.
    e.setActive(true);
    canvas.getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(ui.guiRect(e));
}

} // namespace
} // namespace vellorin::testing
