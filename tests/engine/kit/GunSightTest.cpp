// The sight: zoom steps setting the player camera's field of view, the crosshair or the scope in the GUI
// draw list, night vision on "FPSCamera" while zoomed, and the HUD camera drawn once per frame after them.
#include "RifleFixture.h"

#include <algorithm>

#include "engine/render/NightVision.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace vellorin::testing {
namespace {

class GunSightTest : public RifleFixture {
protected:
    const DrawCommand* drawn(const std::string& texture) {
        const DrawList& list = UiSystem::of(world).guiDrawList();
        auto it = std::find_if(list.begin(), list.end(), [&](const DrawCommand& c) { return c.texture == texture; });
        return it == list.end() ? nullptr : &*it;
    }
    NightVision& nightVision() { return *object("FPSCamera").getComponent<NightVision>(); }
    NullRenderBackend& backend() { return *RenderSystem::of(world).backendAs<NullRenderBackend>(); }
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
    EXPECT_EQ(scope->rect, Rect(0, 0, 1280, 720));
    EXPECT_FLOAT_EQ(scope->color.a, 1.0f);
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
