// The immediate GUI: passes per frame, buttons answering once per click, depth deciding what is on top and
// what gets the touch, and colour, skins and styles reaching the draw list.
#include "UiFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/GUI.h"

namespace vellorin::testing {
namespace {

using GuiTest = UiFixture;

// A GUI component that draws one button and counts what happens to it.
class GuiButton : public Component {
public:
    static void describe(Describe<GuiButton>&) {}
    Rect rect{100, 100, 200, 100};
    int depth = 0;
    // Left false, the component never writes GUI::depth and stays at the depth its pass begins
    // with, which the equal depth test relies on.
    bool setDepth = false;
    // Counts calls of OnGUI, not frames: a frame that carries one touch event adds two.
    int passes = 0;
    int clicks = 0;
    void OnGUI() override {
        ++passes;
        if (setDepth) GUI::depth = depth;
        // The answer is true in one pass of a whole press and release, so adding one here counts
        // clicks and not frames held.
        if (GUI::Button(rect, "Fire")) ++clicks;
    }
};

// A GUI component that draws a texture with a colour of its choosing.
class GuiPicture : public Component {
public:
    static void describe(Describe<GuiPicture>&) {}
    std::string texture = "blood";
    float alpha = 1.0f;
    ScaleMode mode = ScaleMode::StretchToFill;
    Rect rect{0, 0, 800, 600};
    // Starts at zero so that a comparison with white can succeed only if OnGUI has run.
    glm::vec4 colourSeen{0.0f};
    void OnGUI() override {
        // Must be read before the alpha is written below, or it would show this component's own
        // colour and not the one it was handed.
        colourSeen = GUI::color;
        GUI::color.a = alpha;
        GUI::DrawTexture(rect, TextureRef{texture}, mode);
    }
};

// GUI coordinates have their origin top left; touches bottom left. (150, 150) on the GUI is (150, 450) here.
constexpr glm::vec2 onButton{150, 450};

// A component with no GUI of its own.
class Quiet : public Component {
public:
    static void describe(Describe<Quiet>&) {}
    int updates = 0;
    void Update() override { ++updates; }
};

// Quiet does not override OnGUI, and one frame is enough for the engine to find that out. The rest
// of the test checks that being left out of the GUI costs neither component anything else.
TEST_F(GuiTest, ComponentsWithoutAGuiOfTheirOwnAreLeftOutOfLaterPasses) {
    GameObject& soldier = world.createObject("soldier");
    auto& quiet = soldier.addComponent<Quiet>();
    auto& button = soldier.addComponent<GuiButton>();
    step();
    EXPECT_TRUE(quiet.drawsNoGui());
    EXPECT_FALSE(button.drawsNoGui());
    input.touchDown(0, onButton);
    step();
    input.touchUp(0, onButton);
    step();
    EXPECT_EQ(button.clicks, 1) << "a GUI component keeps its passes";
    // One repaint in the first frame, then a press and a repaint, then a release and a repaint: 1
    // + 2 + 2 = 5.
    EXPECT_EQ(button.passes, 5);
    EXPECT_EQ(quiet.updates, 3) << "and the others their frames";
}

TEST_F(GuiTest, GuiButtonAnswersTrueOnceForAPressAndReleaseOverIt) {
    auto& b = world.createObject("fire").addComponent<GuiButton>();
    step();
    EXPECT_EQ(b.passes, 1) << "a frame without input has only the repaint pass";
    input.touchDown(0, onButton);
    step();
    EXPECT_EQ(b.passes, 3) << "one pass for the press, one repaint";
    EXPECT_EQ(b.clicks, 0);
    // The finger slides from x 150 to x 160, still inside the button's 100 to 300, so the press
    // must survive the move.
    input.touchMove(0, onButton + glm::vec2(10, 0));
    step();
    input.touchUp(0, onButton + glm::vec2(10, 0));
    step();
    EXPECT_EQ(b.clicks, 1);
    // An idle frame with no event in it: the click already given must not be given again by the
    // repaint.
    step();
    EXPECT_EQ(b.clicks, 1);
}

// Screen (700, 100) is (700, 500) on the GUI, well outside the button. The first tap presses on
// the button and lifts off it, the second does the reverse, and neither half may count as a click.
TEST_F(GuiTest, GuiButtonReleasedElsewhereOrPressedElsewhereDoesNotAnswer) {
    auto& b = world.createObject("fire").addComponent<GuiButton>();
    tap(onButton, {700, 100});
    tap({700, 100}, onButton);
    EXPECT_EQ(b.clicks, 0);
    // A plain tap afterwards shows that the two broken ones left no press behind that would block
    // or double the next click.
    tap(onButton);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(GuiTest, LowerDepthIsDrawnOnTopAndTakesTheClick) {
    auto& back = world.createObject("back").addComponent<GuiButton>();
    auto& front = world.createObject("front").addComponent<GuiButton>();
    back.setDepth = front.setDepth = true;
    back.depth = 0;
    front.depth = -1;
    front.rect = {150, 120, 200, 100}; // overlaps the back button around the tap
    step();
    // The list runs from back to front, so the last entry is the one seen on top.
    const DrawList& drawn = ui.guiDrawList();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].source, "back");
    EXPECT_EQ(drawn[1].source, "front");

    // Screen (200, 450) is GUI (200, 150), inside both the back button (100 to 300 by 100 to 200)
    // and the front one (150 to 350 by 120 to 220). Depth alone decides who gets the touch.
    tap({200, 450});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);

    // GUI::depth is written inside OnGUI, so a new value reaches the GUI only when a pass runs.
    // One step is enough for the draw list to show the swapped order.
    front.depth = 1;
    step();
    EXPECT_EQ(ui.guiDrawList()[1].source, "back");
    tap({200, 450});
    EXPECT_EQ(back.clicks, 1);
    // The counts add up over the whole test: this 1 is from the first tap, and the second must not
    // have raised it.
    EXPECT_EQ(front.clicks, 1);
}

// Neither button sets a depth, so the order of creation breaks the tie, for drawing and for
// touches alike.
TEST_F(GuiTest, AtEqualDepthTheLaterComponentIsOnTop) {
    auto& first = world.createObject("first").addComponent<GuiButton>();
    auto& second = world.createObject("second").addComponent<GuiButton>();
    tap(onButton);
    EXPECT_EQ(second.clicks, 1);
    EXPECT_EQ(first.clicks, 0);
    EXPECT_EQ(ui.guiDrawList().back().source, "second");
}

TEST_F(GuiTest, GuiColourSetsOpacityAndStartsWhiteForEachComponent) {
    auto& blood = world.createObject("OnScreenBlood").addComponent<GuiPicture>();
    auto& scope = world.createObject("Scope").addComponent<GuiPicture>();
    blood.alpha = 0.4f;
    scope.texture = "scope";
    step();
    const DrawList& drawn = ui.guiDrawList();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].texture, "blood");
    EXPECT_FLOAT_EQ(drawn[0].color.a, 0.4f);
    EXPECT_EQ(drawn[0].rect, Rect(0, 0, 800, 600));
    // Scope writes alpha 1 itself, so its drawn colour could not betray a leak. The colour it read
    // before writing would, by showing an alpha of 0.4.
    EXPECT_EQ(scope.colourSeen, glm::vec4(1.0f)) << "the colour of the component before does not leak";
    EXPECT_FLOAT_EQ(drawn[1].color.a, 1.0f);
}

TEST_F(GuiTest, TexturesScaleToFitOrCropWhenTheirSizeIsKnown) {
    // Only "wide" has a known size; any other name gives nullopt, which the last part of the test
    // uses.
    ui.setTextureSizes([](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "wide") return glm::vec2(400, 100);
        return std::nullopt;
    });
    auto& p = world.createObject("p").addComponent<GuiPicture>();
    p.rect = {0, 0, 200, 200};
    p.texture = "wide";
    p.mode = ScaleMode::ScaleToFit;
    step();
    // To fit 400 × 100 into 200 × 200 the scale is the smaller of 0.5 and 2. That gives 200 × 50,
    // and the 150 pixels left over are split above and below, hence y = 75.
    EXPECT_EQ(ui.guiDrawList()[0].rect, Rect(0, 75, 200, 50));
    p.mode = ScaleMode::ScaleAndCrop;
    step();
    EXPECT_EQ(ui.guiDrawList()[0].rect, Rect(0, 0, 200, 200));
    // To crop, the scale is the larger one, 2, which makes the picture 800 × 200. The box shows
    // 200 / 800 = 0.25 of its width, and centring it leaves (1 - 0.25) / 2 = 0.375 cut off at the
    // left.
    EXPECT_EQ(ui.guiDrawList()[0].uv, Rect(0.375f, 0, 0.25f, 1));
    // The mode is still ScaleAndCrop here, so the full uv comes from the missing size and not from
    // the mode.
    p.texture = "unknown";
    step();
    EXPECT_EQ(ui.guiDrawList()[0].uv, Rect(0, 0, 1, 1)) << "an unknown size stretches";
}

// Draws two buttons of a skin's custom styles and a label in a style whose size is set each pass.
class SkinnedScreen : public Component {
public:
    static void describe(Describe<SkinnedScreen>&) {}
    // OnGUI indexes customStyles 0 and 1 without checking, so the list must hold two styles before
    // the first frame.
    GUISkin myskin;
    // Set by the click and never cleared, so it can be read after the frame of the release.
    bool pressedNext = false;
    void OnGUI() override {
        GUI::skin = &myskin;
        // Integer division: 800 / 24 is 33, not 33.3, and the test expects exactly 33.
        myskin.customStyles[1].fontSize = 800 / 24;
        if (GUI::Button(Rect(720, 210, 40, 80), "", myskin.customStyles[0])) pressedNext = true;
        GUI::Label(Rect(0, 0, 400, 100), "Mission 1 :", myskin.customStyles[1]);
    }
};

TEST_F(GuiTest, SkinStylesGiveBackgroundsPressedLooksFontSizeAndAlignment) {
    auto& screen = world.createObject("SelectionLevel").addComponent<SkinnedScreen>();
    screen.myskin.customStyles.resize(2);
    screen.myskin.customStyles[0].normal.background = TextureRef{"next"};
    screen.myskin.customStyles[0].active.background = TextureRef{"next_down"};
    screen.myskin.customStyles[1].alignment = TextAnchor::MiddleCenter;
    screen.myskin.customStyles[1].normal.textColor = {1, 0, 0, 1};
    step();
    DrawList drawn = ui.guiDrawList();
    // The button's caption is empty and adds no text command, which leaves one background and one
    // label.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].texture, "next");
    EXPECT_EQ(drawn[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(drawn[1].text, "Mission 1 :");
    EXPECT_FLOAT_EQ(drawn[1].fontSize, 33.0f);
    EXPECT_EQ(drawn[1].color, glm::vec4(1, 0, 0, 1));
    // The label has 11 characters of half the font size each: 11 * 33 * 0.5 = 181.5 wide. Half of
    // that, 90.75, is taken from the middle of the 400 wide box at 200, so the text starts at
    // 109.25.
    EXPECT_FLOAT_EQ(drawn[1].rect.x, 200 - 11 * 33 * 0.25f) << "centred by the monospace estimate";

    // Screen (730, 350) is GUI (730, 250), inside the button's 720 to 760 by 210 to 290.
    input.touchDown(0, {730, 350});
    step();
    // The repaint of the same frame already shows the active look, which lasts until the finger
    // lifts.
    EXPECT_EQ(ui.guiDrawList()[0].texture, "next_down");
    input.touchUp(0, {730, 350});
    step();
    EXPECT_TRUE(screen.pressedNext);
    EXPECT_EQ(ui.guiDrawList()[0].texture, "next");
}

TEST_F(GuiTest, OneGuiPassPerInputEventThenARepaint) {
    auto& b = world.createObject("fire").addComponent<GuiButton>();
    step();
    // Drops the repaint of the first frame, so that only the passes of the next one are counted.
    b.passes = 0;
    input.touchDown(0, onButton);
    input.key(KeyCode::Escape, true);
    input.mouseButton(1, true, onButton);
    step();
    // The touch, the key and the mouse button make three event passes, and the repaint is the
    // fourth. Events in one frame are not merged, whatever their kind.
    EXPECT_EQ(b.passes, 4);
}

TEST_F(GuiTest, ComponentsMadeDuringAFrameGetTheirFirstGuiPassAfterTheirStart) {
    class Late : public Component {
    public:
        static void describe(Describe<Late>&) {}
        bool started = false;
        bool guiBeforeStart = false;
        int passes = 0;
        void Start() override { started = true; }
        void OnGUI() override {
            // Once true it stays true, so a Start that comes later cannot hide a pass that came
            // too early.
            guiBeforeStart = guiBeforeStart || !started;
            ++passes;
        }
    };
    class LateGuiSpawner : public Component {
    public:
        static void describe(Describe<LateGuiSpawner>&) {}
        Late* late = nullptr;
        void Update() override {
            // The check makes one object only, though Update runs in both frames.
            if (!late) late = &world().createObject("late").addComponent<Late>();
        }
    };
    auto& spawner = world.createObject("spawner").addComponent<LateGuiSpawner>();
    step();
    ASSERT_NE(spawner.late, nullptr);
    // The object was made in this frame's Update and has not started yet, so the GUI part of the
    // same frame passes it by.
    EXPECT_EQ(spawner.late->passes, 0);
    step();
    EXPECT_EQ(spawner.late->passes, 1);
    EXPECT_FALSE(spawner.late->guiBeforeStart);
}

TEST_F(GuiTest, DisabledComponentsGetNoGuiPass) {
    auto& b = world.createObject("fire").addComponent<GuiButton>();
    step();
    b.setEnabled(false);
    step();
    EXPECT_EQ(b.passes, 1);
    // The list is made anew each frame, so the button drawn in the first one is gone.
    EXPECT_TRUE(ui.guiDrawList().empty());
}

// Does without UiFixture, which asks for the UiSystem while it is being built. Here the first
// request must come from inside a frame, in an Update.
TEST(GuiInANewWorld, TheFrameTheUiIsCreatedInStillRunsAndDrawsTheGui) {
    class MakesUi : public Component {
    public:
        static void describe(Describe<MakesUi>&) {}
        void Update() override { UiSystem::of(world()); }
    };
    World world;
    auto& picture = world.createObject("Scope").addComponent<GuiPicture>();
    picture.alpha = 0.5f;
    world.createObject("menu").addComponent<MakesUi>();
    world.step(frame);
    UiSystem& ui = UiSystem::of(world);
    ASSERT_EQ(ui.guiDrawList().size(), 1u);
    EXPECT_FLOAT_EQ(ui.guiDrawList()[0].color.a, 0.5f);
    world.step(frame);
    // Still one command: the second frame replaces the first one's drawing and does not add to it.
    EXPECT_EQ(ui.guiDrawList().size(), 1u);
}

// No world is stepping, so there is no pass for these calls to belong to. Button must answer
// false, and both calls together may log one line at most.
TEST(GuiOutsideAPass, IsReportedOnceAndDoesNothing) {
    LogCapture capture;
    EXPECT_FALSE(GUI::Button(Rect(0, 0, 10, 10), "x"));
    GUI::Label(Rect(0, 0, 10, 10), "x");
    EXPECT_LE(capture.lines().size(), 1u);
}

} // namespace
} // namespace vellorin::testing
