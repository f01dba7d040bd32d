// The HUD and controller hider: hidden while it lives, shown when its object goes, a remembered object kept
// when the next enabling finds none, two hiders overlapping (the last to go shows them), and a scene load while
// it exists.
#include <utility>

#include "sniper/BulletCamFixture.h"
#include "sniper/CanvasHideOnAcCam.h"

namespace vellorin::bulletcam_test {
namespace {

class CanvasHideOnAcCamTest : public BulletCamFixture {
protected:
    // On the range, a hider enabled a frame before a second one, while the first keeps the HUD off.
    std::pair<GameObject*, GameObject*> twoHiders() {
        load("Range");
        GameObject& earlier = world.createObject("Earlier");
        earlier.addComponent<CanvasHideOnAcCam>();
        step();
        GameObject& later = world.createObject("Later");
        later.addComponent<CanvasHideOnAcCam>();
        step();
        return {&earlier, &later};
    }
};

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

// A second hider enabled while the first keeps the HUD and the controller off finds neither active: it takes
// them over, and they come back only when the last of the two goes, whichever that is.
enum class Goes { EarlierFirst, LaterFirst };

class TwoHiders : public CanvasHideOnAcCamTest, public ::testing::WithParamInterface<Goes> {};

TEST_P(TwoHiders, TheHudAndTheControllerComeBackWhenTheLastGoes) {
    const auto [earlier, later] = twoHiders();
    GameObject& goesFirst = GetParam() == Goes::EarlierFirst ? *earlier : *later;
    GameObject& goesLast = GetParam() == Goes::EarlierFirst ? *later : *earlier;
    goesFirst.destroy();
    step();
    EXPECT_FALSE(anyObject("Canvas")->activeSelf());
    EXPECT_FALSE(anyObject("GameController")->activeSelf());
    goesLast.destroy();
    step();
    EXPECT_TRUE(anyObject("Canvas")->activeSelf());
    EXPECT_TRUE(anyObject("GameController")->activeSelf());
    EXPECT_EQ(log.count("in destroy"), 2u);
}

std::string goesName(const ::testing::TestParamInfo<Goes>& param) {
    return param.param == Goes::EarlierFirst ? "EarlierGoesFirst" : "LaterGoesFirst";
}

INSTANTIATE_TEST_SUITE_P(CanvasHider, TwoHiders, ::testing::Values(Goes::EarlierFirst, Goes::LaterFirst), goesName);

TEST_F(CanvasHideOnAcCamTest, TwoGoingInTheSameFrameShowTheHudAgain) {
    const auto [earlier, later] = twoHiders();
    earlier->destroy();
    later->destroy();
    step();
    EXPECT_TRUE(anyObject("Canvas")->activeSelf());
    EXPECT_TRUE(anyObject("GameController")->activeSelf());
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
