// The round sight drawn by the real OpenGL renderer (Mesa's software GL under a private X server), read back from
// the 3D picture before any interface goes over it: inside the disc the scene and the sky are drawn and the image
// effects work; beside it, within the square, the clear colour stays (nothing is shaded, the sky does not fill it,
// the effects leave it); beyond the square nothing is touched. A still camera's kept picture follows the sight's
// shape.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/GameWindow.h"
#include "app/gl/GlEffects.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlPassTimes.h"
#include "app/gl/GlSceneDrawer.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "engine/base/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/app/PrivateDisplay.h"
#include "tests/app/gl/HiddenGlWindow.h"
#include "tests/app/gl/ForwardCamera.h"

namespace vellorin::round_sight_test {
namespace {

constexpr int width = 1280, height = 720;
const glm::vec4 square{280.0f, 0.0f, 720.0f, 720.0f};
const glm::vec3 disc{640.0f, 360.0f, 330.0f};
const glm::u8vec4 red{255, 0, 0, 255};   // the camera's clear
const glm::u8vec4 blue{0, 0, 255, 255};  // what the picture held before the camera
const glm::u8vec4 green{0, 255, 0, 255}; // the wall's own colour

// Where a pixel (its centre) lies: in the disc, beside it in the square, or beyond the square. Pixels within two of
// the circle are left out: the triangles round it cut across them.
enum class Where { Disc, Beside, Beyond, Edge };
Where whereIs(int x, int y) {
    const float distance = std::hypot(x + 0.5f - disc.x, y + 0.5f - disc.y);
    if (x < square.x || x >= square.x + square.z) return Where::Beyond;
    if (distance < disc.z - 2.0f) return Where::Disc;
    if (distance > disc.z + 2.0f) return Where::Beside;
    return Where::Edge;
}

class GlRoundSightTest : public app_test::OnPrivateDisplay<> {
protected:
    void SetUp() override {
        OnPrivateDisplay::SetUp();
        if (IsSkipped()) return;
        std::string error;
        window_ = testing::openHiddenGlWindow(error);
        if (!window_) GTEST_SKIP() << error;
        meshes_ = std::make_unique<GlMeshCache>();
        textures_ = std::make_unique<GlTextureCache>();
        drawer_ = std::make_unique<GlSceneDrawer>(*meshes_, *textures_, times_);
        drawer_->setShadowMapSize(0);
        effects_ = std::make_unique<GlEffects>(drawer_->coverArray());
        target_ = std::make_unique<GlTarget>(true);
        ASSERT_TRUE(target_->resize(width, height));

        // An unlit green wall filling the whole view, 10 m ahead.
        GameObject& wall = world_.createObject("Wall");
        wall.transform().setPosition({0.0f, 0.0f, -10.0f});
        wall.transform().setLocalScale({40.0f, 40.0f, 1.0f});
        wall.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeBox());
        MeshRenderer& renderer = wall.addComponent<MeshRenderer>();
        renderer.material.unlit = true;
        renderer.material.color = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
        wallItem_ = {&renderer, wall.getComponent<MeshFilter>()->mesh.get(), &renderer.material,
                     wall.transform().localToWorld(), -10.0f};
    }
    void TearDown() override {
        target_.reset();
        effects_.reset();
        drawer_.reset();
        textures_.reset();
        meshes_.reset();
        window_.reset();
        OnPrivateDisplay::TearDown();
    }

    // The view through the sight: the wall with a red clear, or nothing before the sky.
    CameraDraw sight(bool wall, bool round = true) {
        CameraDraw draw = testing::forwardCamera(wall ? CameraClearFlags::SolidColor : CameraClearFlags::Skybox);
        draw.backgroundColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
        draw.shownRect = square;
        if (round) draw.shownDisc = disc;
        if (wall) draw.items = std::span<const DrawItem>(&wallItem_, 1);
        return draw;
    }
    void fill(glm::u8vec4 colour) {
        target_->bind();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::vector<glm::u8vec4> readBack() {
        std::vector<glm::u8vec4> pixels(static_cast<std::size_t>(width * height));
        glFinish();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Pixels of `where` that fail `test`, and how many there were.
    static std::pair<int, int> misses(const std::vector<glm::u8vec4>& pixels, Where where,
                                      const std::function<bool(glm::u8vec4)>& test) {
        int failed = 0, total = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (whereIs(x, y) != where) continue;
                ++total;
                failed += !test(pixels[static_cast<std::size_t>(y * width + x)]);
            }
        return {failed, total};
    }
    static std::function<bool(glm::u8vec4)> is(glm::u8vec4 colour) {
        return [colour](glm::u8vec4 c) { return c == colour; };
    }

    World world_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    GlPassTimes times_;
    std::unique_ptr<GlSceneDrawer> drawer_;
    std::unique_ptr<GlEffects> effects_;
    std::unique_ptr<GlTarget> target_; // made and let go of while the context is there
    DrawItem wallItem_{};
};

TEST_F(GlRoundSightTest, TheWallShowsInTheDiscAndTheClearStaysBesideIt) {
    fill(blue);
    drawer_->draw(sight(true), *target_);
    const auto pixels = readBack();
    const auto [inDisc, discPixels] = misses(pixels, Where::Disc, is(green));
    EXPECT_EQ(inDisc, 0) << "of " << discPixels << " pixels in the disc, these do not show the wall";
    const auto [beside, besidePixels] = misses(pixels, Where::Beside, is(red));
    EXPECT_EQ(beside, 0) << "of " << besidePixels << " pixels beside the disc, these were drawn over";
    EXPECT_GT(besidePixels, 720 * 720 / 5) << "the square's corners";
    EXPECT_EQ(misses(pixels, Where::Beyond, is(blue)).first, 0) << "beyond the square nothing is touched";
}

// Without the round part the whole square shows the wall: what the corners keep above is the sight's doing.
TEST_F(GlRoundSightTest, WithoutTheRoundPartTheWholeSquareShowsTheWall) {
    fill(blue);
    drawer_->draw(sight(true, false), *target_);
    const auto pixels = readBack();
    EXPECT_EQ(misses(pixels, Where::Disc, is(green)).first, 0);
    EXPECT_EQ(misses(pixels, Where::Beside, is(green)).first, 0);
    EXPECT_EQ(misses(pixels, Where::Beyond, is(blue)).first, 0);
}

TEST_F(GlRoundSightTest, TheSkyFillsTheDiscButNotBesideIt) {
    fill(blue);
    drawer_->draw(sight(false), *target_);
    const auto pixels = readBack();
    const auto sky = [](glm::u8vec4 c) { return c.b > 100 && c != blue && c.r < c.b; };
    EXPECT_EQ(misses(pixels, Where::Disc, sky).first, 0) << "the sky in the disc";
    EXPECT_EQ(misses(pixels, Where::Beside, is(blue)).first, 0) << "what was there stays beside it";
}

// Night vision turns the disc's wall into its tinted level; the view is drawn into the effect's own picture and
// only the disc is worked back into the target.
TEST_F(GlRoundSightTest, TheEffectsWorkOnlyOverTheDisc) {
    fill(blue);
    CameraDraw draw = sight(true);
    draw.effects.nightVision = true;
    draw.effects.nightVisionTint = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    draw.effects.brightness = 1.0f;
    const GlTarget& drawn = effects_->sceneTarget(draw, *target_);
    drawer_->draw(draw, drawn);
    effects_->apply(draw, 0.5, 1, drawn, *target_);
    const auto pixels = readBack();
    // The wall's level (0.587 for pure green) in the blue tint.
    const auto tinted = [](glm::u8vec4 c) { return c.r == 0 && c.g == 0 && c.b > 140 && c.b < 160; };
    const auto [inDisc, discPixels] = misses(pixels, Where::Disc, tinted);
    EXPECT_EQ(inDisc, 0) << "of " << discPixels << " pixels in the disc, these are not seen through night vision";
    EXPECT_EQ(misses(pixels, Where::Beside, is(blue)).first, 0) << "beside the disc the picture is left as it was";
    EXPECT_EQ(misses(pixels, Where::Beyond, is(blue)).first, 0);
}

// The disc the effects work over is the one the scene is drawn in, to the pixel, where the circle cuts through
// pixels too: drawn with night vision, the square holds as many pixels of tinted wall as it holds of wall drawn
// without, and none of the clear beside the disc tinted, nor anything else.
TEST_F(GlRoundSightTest, TheEffectsWorkOverTheScenesDiscToThePixel) {
    const glm::vec3 off{641.3f, 358.7f, 297.4f}; // a disc between pixels
    for (const glm::vec3 round : {disc, off}) {
        CameraDraw draw = sight(true);
        draw.shownDisc = round;
        const auto count = [](const std::vector<glm::u8vec4>& pixels, const std::function<bool(glm::u8vec4)>& test) {
            int n = 0;
            for (int y = 0; y < height; ++y)
                for (int x = static_cast<int>(square.x); x < static_cast<int>(square.x + square.z); ++x)
                    n += test(pixels[static_cast<std::size_t>(y * width + x)]);
            return n;
        };
        fill(blue);
        drawer_->draw(draw, *target_);
        const int wall = count(readBack(), is(green));
        draw.effects.nightVision = true;
        draw.effects.nightVisionTint = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
        draw.effects.brightness = 1.0f;
        fill(blue);
        const GlTarget& drawn = effects_->sceneTarget(draw, *target_);
        drawer_->draw(draw, drawn);
        effects_->apply(draw, 0.5, 1, drawn, *target_);
        const auto pixels = readBack();
        const auto tinted = [](glm::u8vec4 c) { return c.r == 0 && c.g == 0 && c.b > 140 && c.b < 160; };
        const float area = 3.14159265f * round.z * round.z;
        EXPECT_NEAR(static_cast<float>(wall), area, area * 0.002f) << "the scene's disc, radius " << round.z;
        EXPECT_EQ(count(pixels, tinted), wall) << "radius " << round.z;
        EXPECT_EQ(count(pixels, [&](glm::u8vec4 c) { return !tinted(c) && c != blue; }), 0) << "radius " << round.z;
    }
}

// A still camera keeps its picture; when the sight changes shape the kept one is not copied back. (The kept picture
// is copied back whole, beyond the square too, where the black beside the sight covers it.)
TEST_F(GlRoundSightTest, AStillCamerasKeptPictureFollowsTheSightsShape) {
    for (int frame = 0; frame < 3; ++frame) {
        fill(blue);
        drawer_->draw(sight(true), *target_);
    }
    auto pixels = readBack();
    EXPECT_EQ(misses(pixels, Where::Disc, is(green)).first, 0) << "kept, the disc shows the wall";
    fill(blue);
    drawer_->draw(sight(true, false), *target_);
    pixels = readBack();
    EXPECT_EQ(misses(pixels, Where::Beside, is(green)).first, 0) << "the whole square once the sight is square";
    fill(blue);
    drawer_->draw(sight(true), *target_);
    pixels = readBack();
    EXPECT_EQ(misses(pixels, Where::Disc, is(green)).first, 0) << "round again";
    EXPECT_EQ(misses(pixels, Where::Beside, is(red)).first, 0) << "and the corners left at the clear";
}

} // namespace
} // namespace vellorin::round_sight_test
