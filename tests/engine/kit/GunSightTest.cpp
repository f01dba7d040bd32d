// The sight: zoom steps setting the player camera's field of view, the crosshair or the round scope (black beside
// it) in the GUI draw list, night vision on "FPSCamera" while zoomed, the HUD camera drawn once per frame after
// them, the view drawn only inside the scope's square, and no sight while the play HUD is hidden behind a menu.
#include "RifleFixture.h"

#include <algorithm>
#include <optional>

#include "engine/kit/SightHole.h"
#include "engine/render/NightVision.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"

namespace vellorin::testing {
namespace {

class GunSightTest : public RifleFixture {
protected:
    const DrawCommand* drawn(const std::string& texture) {
        const DrawList& list = UiSystem::of(world).guiDrawList();
        auto it = std::find_if(list.begin(), list.end(), [&](const DrawCommand& c) { return c.texture == texture; });
        return it == list.end() ? nullptr : &*it;
    }
    // The plain quads the gun drew, in drawing order.
    std::vector<Rect> plainQuads() {
        std::vector<Rect> out;
        for (const DrawCommand& c : UiSystem::of(world).guiDrawList())
            if (c.source == gun().gameObject().name() && c.texture.empty() && c.kind == DrawCommand::Kind::Quad)
                out.push_back(c.rect);
        return out;
    }
    NightVision& nightVision() { return *object("FPSCamera").getComponent<NightVision>(); }
    NullRenderBackend& backend() { return *RenderSystem::of(world).backendAs<NullRenderBackend>(); }
    // The part of the player camera's viewport the last presented frame drew; none: all of it.
    std::optional<glm::vec4> playerCameraShown() {
        const auto& cameras = backend().lastPresented().cameras;
        auto fps = std::find_if(cameras.begin(), cameras.end(), [](const auto& c) { return c.camera == "FPSCamera"; });
        EXPECT_NE(fps, cameras.end()) << "the player camera is drawn";
        return fps == cameras.end() ? std::nullopt : fps->shownRect;
    }
    // The round part of it the last presented frame drew; none: all of its square.
    std::optional<glm::vec3> playerCameraDisc() {
        const auto& cameras = backend().lastPresented().cameras;
        auto fps = std::find_if(cameras.begin(), cameras.end(), [](const auto& c) { return c.camera == "FPSCamera"; });
        return fps == cameras.end() ? std::nullopt : fps->shownDisc;
    }
    int hudDrawsLastFrame() {
        const auto& cameras = backend().lastPresented().cameras;
        return static_cast<int>(std::count_if(cameras.begin(), cameras.end(), [](const auto& c) {
            return c.camera == "GUICamera" && c.onDemand;
        }));
    }
};

TEST_F(GunSightTest, EachZoomStepGivesItsFieldOfViewAndLeavingTheScopeGivesBackTheNormalOne) {
    start("Level1");
    const std::vector<float> steps = gun().zoomFieldOfViews;
    handdle().Zoom();
    for (int k = 1; k <= 12; ++k) {
        gun().IndexZoom = k;
        step();
        EXPECT_FLOAT_EQ(camera().fieldOfView, steps[static_cast<std::size_t>(k)]) << "step " << k;
    }
    gun().IndexZoom = 40;
    step();
    EXPECT_FLOAT_EQ(camera().fieldOfView, steps.back()) << "a step past the last keeps the last";
    handdle().Zoom();
    step();
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60.0f);
}

TEST_F(GunSightTest, NotZoomedTheCrosshairIsDrawnAtItsOwnSizeInTheCentreAtFourFifthsOpacity) {
    start("Level1");
    step();
    const DrawCommand* cross = drawn("ui/crosshair");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->rect, Rect(620, 345, 40, 30));
    EXPECT_FLOAT_EQ(cross->color.a, 0.8f);
    EXPECT_EQ(drawn("ui/scope"), nullptr);
    EXPECT_FALSE(nightVision().enabled());
    EXPECT_FALSE(Gun::gunIsZoomed);
}

TEST_F(GunSightTest, ZoomedTheScopeCoversTheScreenWithNightVisionOn) {
    start("Level1");
    handdle().Zoom();
    step();
    const DrawCommand* scope = drawn("ui/scope");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->rect, Rect(280, 0, 720, 720)) << "a square as tall as the screen, in the middle";
    EXPECT_FLOAT_EQ(scope->color.a, 1.0f);
    EXPECT_EQ(plainQuads(), (std::vector<Rect>{Rect(0, 0, 280, 720), Rect(1000, 0, 280, 720)})) << "black beside it";
    EXPECT_EQ(drawn("ui/crosshair"), nullptr);
    EXPECT_TRUE(nightVision().enabled());
    EXPECT_TRUE(Gun::gunIsZoomed);
    step();
    const auto& cameras = backend().lastPresented().cameras;
    auto fps = std::find_if(cameras.begin(), cameras.end(), [](const auto& c) { return c.camera == "FPSCamera"; });
    ASSERT_NE(fps, cameras.end());
    EXPECT_TRUE(fps->effects.nightVision) << "the next picture is drawn through it";

    handdle().Zoom();
    step();
    EXPECT_NE(drawn("ui/crosshair"), nullptr);
    EXPECT_FALSE(nightVision().enabled());
    EXPECT_FALSE(Gun::gunIsZoomed);
}

struct ScopeShape {
    int width, height;
    Rect scope;
    std::vector<Rect> bars;
};

class RoundScope : public GunSightTest, public ::testing::WithParamInterface<ScopeShape> {};

TEST_P(RoundScope, TheScopeIsASquareOnTheShorterSideWithBlackBeyondIt) {
    world.screen().width = GetParam().width;
    world.screen().height = GetParam().height;
    start("Level1");
    handdle().Zoom();
    step();
    const DrawCommand* scope = drawn("ui/scope");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->rect, GetParam().scope);
    EXPECT_EQ(plainQuads(), GetParam().bars);
    const Rect& r = GetParam().scope; // centred, so the same counted from the top or the bottom
    EXPECT_EQ(playerCameraShown(), glm::vec4(r.x, r.y, r.width, r.height)) << "the view is drawn only in the sight";
    for (const DrawCommand& c : UiSystem::of(world).guiDrawList()) {
        if (c.source == gun().gameObject().name() && c.texture.empty()) {
            EXPECT_EQ(c.color, glm::vec4(0, 0, 0, 1)) << "the bars are black";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, RoundScope,
                         ::testing::Values(ScopeShape{1280, 720, {280, 0, 720, 720}, {{0, 0, 280, 720}, {1000, 0, 280, 720}}},
                                           ScopeShape{800, 600, {100, 0, 600, 600}, {{0, 0, 100, 600}, {700, 0, 100, 600}}},
                                           ScopeShape{600, 600, {0, 0, 600, 600}, {}},
                                           ScopeShape{720, 1280, {0, 280, 720, 720}, {{0, 0, 720, 280}, {0, 1000, 720, 280}}}));

TEST_F(GunSightTest, WithThePlayHudHiddenBehindAMenuNoSightIsDrawn) {
    start("Level1");
    GameObject& hud = world.createObject("PlayHud");
    gun().playCanvas = Ref<GameObject>(&hud);
    step();
    EXPECT_NE(drawn("ui/crosshair"), nullptr);
    hud.setActive(false);
    step();
    EXPECT_EQ(drawn("ui/crosshair"), nullptr) << "no crosshair over the pause menu";
    handdle().Zoom();
    step();
    EXPECT_EQ(drawn("ui/scope"), nullptr);
    hud.setActive(true);
    step();
    EXPECT_NE(drawn("ui/scope"), nullptr);
}

// Beside the scope's square the black bars hide the view, so it is not drawn there; the whole view comes back the
// very frame the scope goes or a menu hides it.
TEST_F(GunSightTest, ThroughTheScopeOnlyTheSightsSquareOfTheViewIsDrawn) {
    start("Level1");
    GameObject& hud = world.createObject("PlayHud");
    gun().playCanvas = Ref<GameObject>(&hud);
    step();
    EXPECT_EQ(playerCameraShown(), std::nullopt) << "not zoomed";
    handdle().Zoom();
    step();
    EXPECT_EQ(playerCameraShown(), glm::vec4(280, 0, 720, 720)) << "zoomed";
    hud.setActive(false);
    step();
    EXPECT_EQ(playerCameraShown(), std::nullopt) << "a menu hides the sight";
    hud.setActive(true);
    step();
    EXPECT_EQ(playerCameraShown(), glm::vec4(280, 0, 720, 720)) << "back to play";
    handdle().Zoom();
    step();
    EXPECT_EQ(playerCameraShown(), std::nullopt) << "out of the scope";
    handdle().Zoom();
    step();
    handdle().SwitchGun(2);
    step();
    EXPECT_EQ(camera().shownArea, std::nullopt) << "a gun put away gives the whole view back";
}

// A 200-texel scope picture, opaque but for a disc of 80 texels round its middle.
std::shared_ptr<Texture2D> holedScope() {
    auto picture = std::make_shared<Texture2D>(200, 200, glm::u8vec4(0, 0, 0, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (glm::length(glm::vec2(x + 0.5f, y + 0.5f) - 100.0f) < 80.0f) picture->setPixel(x, y, {0, 0, 0, 0});
    return picture;
}

// Within the square only the scope picture's round hole shows the view: the camera carries the circle (its
// radius a pixel more than the hole's, scaled to the square); a picture without a hole leaves the whole square.
TEST_F(GunSightTest, ThroughTheScopeOnlyThePicturesRoundHoleOfTheSquareIsDrawn) {
    TextureLibrary::global().add("test/holedScope", holedScope());
    std::string error;
    const std::optional<float> hole = SightHole::radiusShare(*TextureLibrary::global().load("test/holedScope", error));
    ASSERT_TRUE(hole);
    start("Level1");
    gun().scopeTexture.name = "test/holedScope";
    handdle().Zoom();
    step();
    EXPECT_EQ(playerCameraShown(), glm::vec4(280, 0, 720, 720));
    const std::optional<glm::vec3> disc = playerCameraDisc();
    ASSERT_TRUE(disc) << "a round sight";
    EXPECT_FLOAT_EQ(disc->x, 640.0f);
    EXPECT_FLOAT_EQ(disc->y, 360.0f);
    EXPECT_NEAR(disc->z, *hole * 720.0f + 1.0f, 0.01f);
    EXPECT_GT(disc->z, 80.0f / 200.0f * 720.0f) << "the whole hole";
    EXPECT_LT(disc->z, 83.0f / 200.0f * 720.0f + 2.0f) << "and little more";

    TextureLibrary::global().add("test/solidScope", std::make_shared<Texture2D>(64, 64, glm::u8vec4(0, 0, 0, 255)));
    gun().scopeTexture.name = "test/solidScope";
    step();
    EXPECT_EQ(playerCameraShown(), glm::vec4(280, 0, 720, 720));
    EXPECT_EQ(playerCameraDisc(), std::nullopt) << "a picture without a hole leaves the whole square";
    handdle().Zoom();
    step();
    EXPECT_EQ(camera().shownRadius, std::nullopt) << "out of the scope";
}

TEST_F(GunSightTest, TheHudCameraIsDrawnOnceAFrameEvenWithInputPasses) {
    start("Level1");
    step();
    EXPECT_EQ(hudDrawsLastFrame(), 1);
    input.touchDown(1, {100, 100}); // an extra GUI pass this frame
    step();
    EXPECT_EQ(hudDrawsLastFrame(), 1);
}

TEST_F(GunSightTest, WithThePlayerCameraOffNothingIsDrawnAndTheHudCameraIsLeftAlone) {
    start("Level1");
    camera().setEnabled(false);
    step();
    EXPECT_EQ(drawn("ui/crosshair"), nullptr);
    EXPECT_EQ(hudDrawsLastFrame(), 0);
}

TEST_F(GunSightTest, PuttingAZoomedGunAwayGivesTheCameraItsNormalViewBack) {
    start("Level1");
    handdle().Zoom();
    gun().IndexZoom = 6;
    step();
    ASSERT_LT(camera().fieldOfView, 20.0f);
    handdle().SwitchGun(2);
    step();
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60.0f);
}

} // namespace
} // namespace vellorin::testing
