// The HUD and controller hider: hidden while it lives, shown when its object goes, a remembered object kept
// when the next enabling finds none, and a scene load while it exists.
#include "sniper/BulletCamFixture.h"
#include "sniper/CanvasHideOnAcCam.h"

namespace vellorin::bulletcam_test {
namespace {

class CanvasHideOnAcCamTest : public BulletCamFixture {};

TEST_F(CanvasHideOnAcCamTest, AnEnablingThatFindsNothingKeepsWhatItHidEarlier) {
    load("Range");
    GameObject& hider = world.createObject("Hider");
    auto& hide = hider.addComponent<CanvasHideOnAcCam>();
    EXPECT_FALSE(anyObject("Canvas")->activeSelf());
    EXPECT_FALSE(anyObject("GameController")->activeSelf());
    hide.setEnabled(false);
    hide.setEnabled(true);
    step();
    hider.destroy();
    step();
    EXPECT_TRUE(object("Canvas").activeSelf());
    EXPECT_TRUE(object("GameController").activeSelf());
    EXPECT_EQ(log.count("in destroy"), 1u);
}

TEST_F(CanvasHideOnAcCamTest, WithNoHudOrControllerInTheSceneNothingHappens) {
    GameObject& hider = world.createObject("Hider");
    hider.addComponent<CanvasHideOnAcCam>();
    step();
    hider.destroy();
    step();
    EXPECT_EQ(log.count("in destroy"), 1u);
}

TEST_F(CanvasHideOnAcCamTest, ASceneLoadWhileTheBulletCameraRidesStartsTheNewSceneWithItsHud) {
    load("Range");
    fire(head().transform().position(), &head());
    run(0.1f);
    scenes.loadNow("Range");
    step();
    EXPECT_TRUE(object("Canvas").activeSelf());
    EXPECT_TRUE(object("GameController").activeSelf());
    EXPECT_FALSE(rigRef);
    EXPECT_FALSE(cameraRef) << "the bullet camera does not outlive its scene";
}

} // namespace
} // namespace vellorin::bulletcam_test
