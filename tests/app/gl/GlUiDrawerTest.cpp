// The interface drawer's shortcuts change no pixel: items wholly under an opaque quad drawn later are left out and
// opaque items are written without blending, and the picture equals the one drawn with every item blended. Drawn
// by the software GL driver into a hidden window's context under a private X server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopSession.h"
#include "app/GameWindow.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "app/gl/GlUiDrawer.h"
#include "app/text/TrueTypeFont.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLibrary.h"
#include "tests/app/PrivateDisplay.h"

namespace vellorin {
namespace {

constexpr int width = 320, height = 180;

DrawCommand quad(Rect rect, glm::vec4 color, std::string texture = {}) {
    DrawCommand c;
    c.rect = rect;
    c.color = color;
    c.texture = std::move(texture);
    return c;
}

DrawCommand text(Rect rect, std::string line) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.color = {1.0f, 0.8f, 0.2f, 1.0f};
    c.text = std::move(line);
    c.fontSize = 18.0f;
    return c;
}

// A picture whose texels all differ, with the given alpha everywhere but at `odd`, which gets `oddAlpha`.
std::shared_ptr<Texture2D> picture(int side, std::uint8_t alpha, glm::ivec2 odd = {-1, -1}, std::uint8_t oddAlpha = 0) {
    auto t = std::make_shared<Texture2D>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->setPixel(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                               static_cast<std::uint8_t>((x + y) * 3), x == odd.x && y == odd.y ? oddAlpha : alpha});
    return t;
}

// A 256-texel sight: opaque outside a circle, see-through inside it, soft on its edge, so it has clear,
// solid and mixed tiles. Its opaque surround is shaded across, or `plainSurround` (one dark grey, as the game's
// scope has it).
std::shared_ptr<Texture2D> sight(bool plainSurround = false) {
    auto t = std::make_shared<Texture2D>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float r = std::hypot(static_cast<float>(x) - 127.5f, static_cast<float>(y) - 127.5f);
            const auto a = static_cast<std::uint8_t>(std::clamp((r - 90.0f) / 8.0f, 0.0f, 1.0f) * 255.0f);
            const bool plain = plainSurround && a == 255;
            t->setPixel(x, y, {plain ? std::uint8_t{5} : std::uint8_t{20}, plain ? std::uint8_t{5} : static_cast<std::uint8_t>(x),
                               plain ? std::uint8_t{5} : std::uint8_t{30}, a});
        }
    return t;
}

class GlUiDrawerTest : public app_test::OnPrivateDisplay<> {
protected:
    void SetUp() override {
        OnPrivateDisplay::SetUp();
        if (IsSkipped()) return;
        std::string error;
        GameWindow::Options options;
        options.hidden = true;
        options.width = width;
        options.height = height;
        window = GameWindow::open(options, error);
        if (!window) GTEST_SKIP() << error;
        font = TrueTypeFont::load(DesktopSession::fontFile, error);
        ASSERT_TRUE(font) << error;
        TextureLibrary& library = TextureLibrary::global();
        library.add("ui-test-opaque", picture(16, 255));
        library.add("ui-test-see-through", picture(16, 200));
        library.add("ui-test-one-clear", picture(16, 255, {3, 9}, 0));
        library.add("ui-test-sight", sight());
        library.add("ui-test-plain-sight", sight(true));
        textures = std::make_unique<GlTextureCache>();
        drawer = std::make_unique<GlUiDrawer>(*textures, font);
    }
    void TearDown() override {
        drawer.reset();
        textures.reset();
        window.reset();
        OnPrivateDisplay::TearDown();
    }

    // The picture `lists` make over a backdrop of stripes, with the drawer's shortcuts on or off.
    std::vector<std::uint8_t> draw(const std::vector<DrawList>& lists, bool shortcuts, int* betweens = nullptr) {
        GlTarget frame(false);
        EXPECT_TRUE(frame.resize(width, height));
        frame.bind();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.1f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawList backdrop;
        for (int i = 0; i < width; i += 20)
            backdrop.push_back(quad({static_cast<float>(i), 0.0f, 10.0f, static_cast<float>(height)}, {0.9f, 0.2f, 0.1f, 0.6f}));
        drawer->setShortcuts(false);
        drawer->draw(backdrop, width, height);
        drawer->setShortcuts(shortcuts);
        std::vector<const DrawList*> pointers;
        for (const DrawList& l : lists) pointers.push_back(&l);
        drawer->draw(pointers, width, height, [&](std::size_t) {
            if (betweens) ++*betweens;
            frame.bind();
        });
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return pixels;
    }

    std::unique_ptr<GameWindow> window;
    std::shared_ptr<const TrueTypeFont> font;
    std::unique_ptr<GlTextureCache> textures;
    std::unique_ptr<GlUiDrawer> drawer;
};

// Under an opaque panel: a see-through picture, a line of text and a dimmed quad, all left out; a button half
// off the panel and the label over it are drawn.
TEST_F(GlUiDrawerTest, ItemsUnderAnOpaquePanelAreLeftOutAndThePictureIsTheSame) {
    const std::vector<DrawList> lists = {{
        quad({40.0f, 30.0f, 60.0f, 60.0f}, glm::vec4(1.0f), "ui-test-see-through"),
        text({50.0f, 100.0f, 150.0f, 24.0f}, "hidden words"),
        quad({30.0f, 20.0f, 200.0f, 120.0f}, {0.0f, 0.0f, 0.0f, 0.75f}),
        quad({180.0f, 60.0f, 80.0f, 30.0f}, {0.2f, 0.6f, 0.3f, 0.9f}),
        quad({20.5f, 10.25f, 210.0f, 140.0f}, {0.12f, 0.14f, 0.12f, 1.0f}),
        text({60.0f, 40.0f, 150.0f, 24.0f}, "on the panel"),
    }};
    const std::vector<std::uint8_t> everything = draw(lists, false);
    EXPECT_EQ(drawer->lastHidden(), 0u);
    const std::vector<std::uint8_t> shortened = draw(lists, true);
    EXPECT_EQ(drawer->lastHidden(), 3u) << "the picture, the hidden words and the dimmed quad";
    EXPECT_TRUE(everything == shortened) << "the same pixels either way";
}

// An opaque picture over the whole screen in the last list hides everything of the lists before it; what goes
// between the lists still runs.
TEST_F(GlUiDrawerTest, AFullScreenOpaquePictureHidesTheEarlierLists) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const std::vector<DrawList> lists = {
        {quad(screen, {0.3f, 0.3f, 0.3f, 1.0f}), text({10.0f, 10.0f, 200.0f, 24.0f}, "under it all")},
        {quad({100.0f, 50.0f, 64.0f, 64.0f}, glm::vec4(1.0f), "ui-test-sight")},
        {quad(screen, {1.0f, 0.9f, 0.8f, 1.0f}, "ui-test-opaque"), text({10.0f, 140.0f, 200.0f, 24.0f}, "over it")},
    };
    int betweens = 0;
    const std::vector<std::uint8_t> everything = draw(lists, false);
    const std::vector<std::uint8_t> shortened = draw(lists, true, &betweens);
    EXPECT_EQ(drawer->lastHidden(), 3u);
    EXPECT_EQ(betweens, 2);
    EXPECT_TRUE(everything == shortened);
}

// Nothing that lets something through hides what is under it: a quad a hair short of opaque, an opaque picture
// drawn a hair see-through, a picture with one clear texel, a line of text over a small picture.
TEST_F(GlUiDrawerTest, WhatLetsSomethingThroughHidesNothing) {
    const Rect under{60.0f, 60.0f, 40.0f, 40.0f}, over{50.0f, 50.0f, 60.0f, 60.0f};
    const std::vector<std::pair<const char*, DrawCommand>> covers = {
        {"alpha 0.999", quad(over, {0.5f, 0.5f, 0.5f, 0.999f})},
        {"opaque picture at 0.999", quad(over, {1.0f, 1.0f, 1.0f, 0.999f}, "ui-test-opaque")},
        {"one clear texel", quad(over, glm::vec4(1.0f), "ui-test-one-clear")},
        {"see-through picture", quad(over, glm::vec4(1.0f), "ui-test-see-through")},
        {"text", text({40.0f, 55.0f, 200.0f, 60.0f}, "WWWWWWWW")},
    };
    for (const auto& [name, cover] : covers) {
        const std::vector<DrawList> lists = {{quad(under, {0.1f, 0.9f, 0.1f, 1.0f}), cover}};
        const std::vector<std::uint8_t> everything = draw(lists, false);
        const std::vector<std::uint8_t> shortened = draw(lists, true);
        EXPECT_EQ(drawer->lastHidden(), 0u) << name;
        EXPECT_TRUE(everything == shortened) << name;
    }
}

// A big picture at full opacity goes in two parts, its opaque tiles unblended, its soft ones blended; at 0.8 it
// is blended whole. Drawn larger than it is and at an odd place, over stripes.
TEST_F(GlUiDrawerTest, ABigPicturesOpaqueTilesLookAsBlended) {
    for (const float alpha : {1.0f, 0.8f}) {
        const std::vector<DrawList> lists = {{quad({13.5f, -20.0f, 300.0f, 300.0f}, {1.0f, 1.0f, 1.0f, alpha}, "ui-test-sight")}};
        EXPECT_TRUE(draw(lists, false) == draw(lists, true)) << "alpha " << alpha;
    }
}

// A sight whose opaque surround is one colour has it drawn as plain quads, which read no texel: the same pixels,
// white or tinted, at the size of the picture or stretched over a taller screen, next to the black bands beside
// it (drawn in the same batch).
TEST_F(GlUiDrawerTest, APlainSurroundDrawnWithoutThePictureLooksTheSame) {
    struct Case {
        const char* name;
        Rect rect;
        glm::vec4 color;
    };
    const Case cases[] = {
        {"white, stretched", {70.0f, 0.0f, 180.0f, 180.0f}, glm::vec4(1.0f)},
        {"white, at an odd place", {13.5f, -20.25f, 300.0f, 300.0f}, glm::vec4(1.0f)},
        {"tinted", {70.0f, 0.0f, 180.0f, 180.0f}, {0.9f, 0.6f, 0.3f, 1.0f}},
        {"faded", {70.0f, 0.0f, 180.0f, 180.0f}, {1.0f, 1.0f, 1.0f, 0.7f}},
        {"its own size", {32.0f, -38.0f, 256.0f, 256.0f}, glm::vec4(1.0f)},
    };
    for (const Case& c : cases) {
        const DrawCommand band = quad({0.0f, 0.0f, c.rect.x, static_cast<float>(height)}, {0.0f, 0.0f, 0.0f, 1.0f});
        const std::vector<DrawList> lists = {{band, quad(c.rect, c.color, "ui-test-plain-sight")}};
        EXPECT_TRUE(draw(lists, false) == draw(lists, true)) << c.name;
    }
}

// Whether the canvases hide the whole screen: only an opaque item around all of it does.
TEST_F(GlUiDrawerTest, OnlyAnOpaqueItemAroundTheWholeBoxHidesIt) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const Rect wider{-10.0f, -5.0f, width + 20.0f, height + 10.0f};
    const std::vector<std::pair<DrawCommand, bool>> cases = {
        {quad(screen, {0.2f, 0.2f, 0.2f, 1.0f}), true},
        {quad(wider, glm::vec4(1.0f), "ui-test-opaque"), true},
        {quad({0.0f, 0.0f, width - 1.0f, static_cast<float>(height)}, glm::vec4(1.0f)), false},
        {quad(screen, {0.2f, 0.2f, 0.2f, 0.99f}), false},
        {quad(screen, glm::vec4(1.0f), "ui-test-one-clear"), false},
        {quad(screen, glm::vec4(1.0f), "no-such-picture"), false},
        {text(screen, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), false},
    };
    for (const auto& [item, hides] : cases)
        EXPECT_EQ(drawer->hides({item}, screen), hides) << item.texture << " " << item.color.a;
}

} // namespace
} // namespace vellorin
