// The magnifier panel: opening copies the mission picture and shows the panel's four parts; the cross hides them.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "sniper/HudFixture.h"

namespace vellorin::testing {
namespace {

// Clicks reach the magnifier as messages sent by name, and the tests then read the active flags of
// the panel's parts and the picture on its screen. The full scene covers opening and closing;
// "Bare" covers a panel without its parts, which must report and carry on.
class MagnifierControllerTest : public HudFixture {
protected:
    // True when all four parts match `visible`, so a half-open panel fails for both values.
    bool panelShown(bool visible) {
        for (const char* part : {"MagnifierScreen", "MagnifierBackupPlane", "FakeCross", "BlurSheet"})
            if (anyObject(part).activeSelf() != visible) return false;
        return true;
    }
};

TEST_F(MagnifierControllerTest, OpensWithTheMissionPictureAndClosesByItsCross) {
    start();
    ASSERT_TRUE(panelShown(false));
    // Changed after the first frame, so the picture has to be copied at the click and not at the
    // start.
    object("LevelImage").getComponent<Image>()->sprite = TextureRef{"maps/level1-night"};
    object("Magnifier").sendMessage("MagnifierClicked");
    EXPECT_TRUE(panelShown(true));
    EXPECT_EQ(object("MagnifierScreen").getComponent<Image>()->sprite.name, "maps/level1-night");
    step();
    object("Magnifier").sendMessage("MagnifierCrossClicked");
    EXPECT_TRUE(panelShown(false));
}

TEST_F(MagnifierControllerTest, WithoutItsPartsItReportsAndDoesNothing) {
    start("Bare");
    object("Magnifier").sendMessage("MagnifierClicked");
    object("Magnifier").sendMessage("MagnifierCrossClicked");
    EXPECT_TRUE(log.contains("MagnifierController on \"Magnifier\": LevelImage is not set"));
}

} // namespace
} // namespace vellorin::testing
