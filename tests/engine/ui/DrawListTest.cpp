// The canvas draw list: canvases by sort order, elements in hierarchy order, hidden ones left out, colours,
// tints and text lines placed by alignment; the frame's list puts the GUI over the canvases, and the canvas of
// a camera drawn on demand over the GUI.
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"

namespace vellorin::testing {
namespace {

using DrawListTest = UiFixture;

// Builds canvases, steps a frame and reads back the draw commands, whose order in the list is the
// order of drawing. This helper reduces a list to the names of the objects the commands came from,
// so order and absence can be compared in one go. canvasDrawList holds the canvases of the normal
// pass, and frameDrawList adds what OnGUI draws and any canvas whose camera was rendered on
// demand. Changes to objects are followed by a step before a list is read again.
std::vector<std::string> sources(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list) out.push_back(c.source);
    return out;
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderAndElementsParentsFirst) {
    GameObject& hud = makeCanvas("GamePlayCanvas", 0);
    GameObject& dialogue = makeCanvas("DialogueCanvas", 5);
    // Created before the HUD's elements but expected after them, so the canvas's sort order
    // decides and not the order of creation.
    element("PauseMenu", dialogue, {0, 0}, {300, 200}).addComponent<Image>();
    GameObject& bar = element("HealthBarBG", hud, {0, 0}, {200, 20});
    bar.addComponent<Image>();
    // A child of the bar, so it is drawn right after its parent and before Crosshair, the bar's
    // next sibling.
    element("HealthBar", bar, {0, 0}, {200, 20}).addComponent<Image>();
    element("Crosshair", hud, {0, 0}, {50, 50}).addComponent<Image>();
    step();
    EXPECT_EQ(sources(ui.canvasDrawList()),
              (std::vector<std::string>{"HealthBarBG", "HealthBar", "Crosshair", "PauseMenu"}));

    dialogue.getComponent<Canvas>()->sortingOrder = -1;
    step();
    EXPECT_EQ(ui.canvasDrawList().front().source, "PauseMenu");
}

TEST_F(DrawListTest, HiddenObjectsAndDisabledGraphicsAreNotDrawn) {
    GameObject& hud = makeCanvas("Canvas");
    GameObject& panel = element("Panel", hud, {0, 0}, {300, 200});
    panel.addComponent<Image>();
    element("Inside", panel, {0, 0}, {10, 10}).addComponent<Image>();
    auto& text = element("breakLockText", hud, {0, 0}, {100, 30}).addComponent<Text>();
    text.text = "Shoot the lock";
    step();
    // The panel, the image inside it and one line of text.
    EXPECT_EQ(ui.canvasDrawList().size(), 3u);
    // Hides the image inside as well, though that object's own state is unchanged.
    panel.setActive(false);
    text.setEnabled(false);
    step();
    EXPECT_TRUE(ui.canvasDrawList().empty());
    panel.setActive(true);
    // The panel is active again, so this time it is the canvas object that keeps it off the list.
    hud.setActive(false);
    step();
    EXPECT_TRUE(ui.canvasDrawList().empty());
}

TEST_F(DrawListTest, ImagesCarryTextureColourAndTheTintOfTheirButton) {
    GameObject& hud = makeCanvas("Canvas");
    Button& kit = button("healthIncreaserBtn", hud, {0, 0}, {100, 100});
    Image& image = *kit.gameObject().getComponent<Image>();
    image.sprite = TextureRef{"ui/medkit"};
    image.color = {1, 0.5f, 0.5f, 0.8f};
    step();
    // Copied, because the list is built anew by later steps.
    DrawCommand c = ui.canvasDrawList().at(0);
    EXPECT_EQ(c.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(c.texture, "ui/medkit");
    EXPECT_EQ(c.color, glm::vec4(1, 0.5f, 0.5f, 0.8f));
    EXPECT_EQ(c.rect, Rect(350, 250, 100, 100));

    input.touchDown(0, {400, 300});
    step();
    // The tint multiplies the image's own colour channel by channel and leaves image.color itself
    // as it was.
    EXPECT_EQ(ui.canvasDrawList().at(0).color, image.color * kit.pressedColor);
    input.touchUp(0, {400, 300});
    // Set before the same step as the release, so the next list already shows the disabled tint.
    kit.interactable = false;
    step();
    EXPECT_EQ(ui.canvasDrawList().at(0).color, image.color * kit.disabledColor);
}

struct TextCase {
    TextAnchor alignment;
    bool wrap;
    // Lines and rects run in parallel, one entry for each text command expected.
    std::vector<std::string> lines;
    std::vector<Rect> rects;
};

class TextLines : public UiFixture, public ::testing::WithParamInterface<TextCase> {};

// "Mission 2 :" over "Engage" in a 120 × 100 box at (340, 250); 20 px text is 10 px a glyph, 24 px a line.
TEST_P(TextLines, BreakAndAlign) {
    GameObject& hud = makeCanvas("Canvas");
    Text& text = element("TextMisObj", hud, {0, 0}, {120, 100}).addComponent<Text>();
    text.text = "Mission 2 :\nEngage";
    text.fontSize = 20;
    text.alignment = GetParam().alignment;
    text.wrap = GetParam().wrap;
    text.color = {1, 1, 1, 0.5f};
    step();
    const DrawList& drawn = ui.canvasDrawList();
    // Has to stop the test on a mismatch, since the loop uses the number of drawn commands to
    // index the expected lists.
    ASSERT_EQ(drawn.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].kind, DrawCommand::Kind::Text);
        EXPECT_EQ(drawn[i].text, GetParam().lines[i]);
        EXPECT_EQ(drawn[i].rect, GetParam().rects[i]);
        EXPECT_FLOAT_EQ(drawn[i].fontSize, 20.0f);
        EXPECT_FLOAT_EQ(drawn[i].color.a, 0.5f);
    }
}

// "Mission 2 :" has 11 glyphs and is 110 px wide, "Engage" has 6 and is 60. In the middle case the
// two lines, 48 px together, leave 52 of the 100, so they start at 250 + 26 = 276, with x at 340 +
// 5 and 340 + 30. At the lower right they end at x 460 and y 350. Both lines fit in 120 px, so
// wrapping changes nothing here.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    ::testing::Values(
        TextCase{TextAnchor::UpperLeft, false, {"Mission 2 :", "Engage"}, {{340, 250, 110, 24}, {340, 274, 60, 24}}},
        TextCase{TextAnchor::MiddleCenter, false, {"Mission 2 :", "Engage"}, {{345, 276, 110, 24}, {370, 300, 60, 24}}},
        TextCase{TextAnchor::LowerRight, true, {"Mission 2 :", "Engage"}, {{350, 302, 110, 24}, {400, 326, 60, 24}}},
        TextCase{TextAnchor::UpperCenter, true, {"Mission 2 :", "Engage"}, {{345, 250, 110, 24}, {370, 274, 60, 24}}}));

TEST_F(DrawListTest, LongLinesWrapBetweenWordsAndFontsScaleWithTheCanvas) {
    GameObject& hud = makeCanvas("Canvas");
    hud.getComponent<Canvas>()->scaleFactor = 2.0f;
    Text& text = element("TextObj", hud, {0, 0}, {45, 100}).addComponent<Text>();
    text.text = "Good Luck! Officer";
    // "Good Luck!" would need 100 px, more than the 90 there are, and "Luck! Officer" 130, so each
    // word gets its own line. The space at a break belongs to neither line.
    text.fontSize = 10; // 20 px on screen, 10 px a glyph, the box 90 px wide
    step();
    std::vector<std::string> lines;
    for (const DrawCommand& c : ui.canvasDrawList()) lines.push_back(c.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Good", "Luck!", "Officer"}));
    EXPECT_FLOAT_EQ(ui.canvasDrawList()[0].fontSize, 20.0f);
}

class Overlay : public Component {
public:
    static void describe(Describe<Overlay>&) {}
    void OnGUI() override { GUI::DrawTexture(Rect(0, 0, 800, 600), TextureRef{"scope"}); }
};

TEST_F(DrawListTest, TheFrameListDrawsTheGuiOverTheCanvases) {
    // Even a sort order of 100 doesn't lift a canvas above the GUI.
    GameObject& hud = makeCanvas("Canvas", 100);
    element("Slider", hud, {0, 0}, {40, 400}).addComponent<Image>();
    // GUI commands carry the name of the object whose OnGUI made them, hence "Gun" in the list.
    world.createObject("Gun").addComponent<Overlay>();
    step();
    EXPECT_EQ(sources(ui.frameDrawList()), (std::vector<std::string>{"Slider", "Gun"}));
}

// The scope picture is drawn from the rifle's GUI pass, which then draws the HUD camera: the HUD's canvas goes
// over the scope in those frames, and stays off the screen in frames nobody draws that camera.
class ScopeWithHud : public Component {
public:
    static void describe(Describe<ScopeWithHud>&) {}
    bool drawHud = true;
    Ref<Camera> hud;
    void OnGUI() override {
        GUI::DrawTexture(Rect(0, 0, 800, 600), TextureRef{"scope"});
        // Comes after the scope texture, so the HUD lands on top of it. The Ref is tested first
        // because it may point at no camera.
        if (drawHud && hud) hud->Render();
    }
};

TEST_F(DrawListTest, TheCanvasOfACameraDrawnOnDemandGoesOverTheGui) {
    GameObject& menus = makeCanvas("DialogueCanvas", 4);
    element("PauseMenu", menus, {0, 0}, {300, 200}).addComponent<Image>();
    GameObject& hud = makeCanvas("GamePlayCanvas", 0);
    element("HealthBar", hud, {0, 0}, {200, 20}).addComponent<Image>();
    GameObject& camera = world.createObject("GUICamera");
    Camera& hudCamera = camera.addComponent<Camera>();
    // A disabled camera isn't drawn by the normal pass, so its canvas appears only when something
    // calls Render.
    hudCamera.setEnabled(false);
    hud.getComponent<Canvas>()->worldCamera = Ref<Camera>(&hudCamera);
    auto& gun = world.createObject("Gun").addComponent<ScopeWithHud>();
    gun.hud = Ref<Camera>(&hudCamera);
    step();
    EXPECT_EQ(sources(ui.canvasDrawList()), (std::vector<std::string>{"PauseMenu"}));
    // GamePlayCanvas has the lower sort order, 0 against 4, and still comes last, because its
    // camera is rendered during the GUI pass.
    EXPECT_EQ(sources(ui.frameDrawList()), (std::vector<std::string>{"PauseMenu", "Gun", "HealthBar"}));

    gun.drawHud = false;
    step();
    // With no Render call in this frame the HUD is gone, so a canvas drawn on demand must not
    // linger from the frame before.
    EXPECT_EQ(sources(ui.frameDrawList()), (std::vector<std::string>{"PauseMenu", "Gun"}));
}

} // namespace
} // namespace vellorin::testing
