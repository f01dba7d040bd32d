// The first-play help of the shipped first mission, completed with the desktop's keys and mouse alone: a side
// key for the move step, the wheel for the zoom, a mouse movement for the aim, the left button for the fire
// step; each step says in words what to do, with the keys the player has bound.
#include <gtest/gtest.h>

#include "app/DesktopControls.h"
#include "core/ControlSettings.h"
#include "engine/ui/UiSystem.h"
#include "frontend/GamePlayHelp.h"
#include "scenario/MissionScene.h"

namespace vellorin::testing {
namespace {

class DesktopHelpTest : public MissionScene {
protected:
    GamePlayHelp::Step waitForStep() {
        GamePlayHelp::Step open = GamePlayHelp::Step::None;
        runUntil([&] {
            const GamePlayHelp* help = world.findObjectOfType<GamePlayHelp>();
            open = help ? help->openStep() : GamePlayHelp::Step::None;
            return open != GamePlayHelp::Step::None;
        }, 10.0f);
        step();
        return open;
    }
    bool saidOnScreen(const std::string& words) const {
        const DrawList& drawn = UiSystem::of(const_cast<World&>(world)).guiDrawList();
        return std::any_of(drawn.begin(), drawn.end(), [&](const DrawCommand& c) { return c.text.find(words) != std::string::npos; });
    }

    DesktopControls controls{world};
};

TEST_F(DesktopHelpTest, KeysWheelMouseAndButtonCompleteTheFourSteps) {
    ControlSettings::bind(prefs, ControlAction::MoveRight, KeyCode::L);
    start(0, "Level1");
    const auto skip = UiSystem::of(world).locate("SkipButton");
    ASSERT_TRUE(skip);
    controls.mouseButton(0, true, *skip);
    step();
    controls.mouseButton(0, false, *skip);

    ASSERT_EQ(waitForStep(), GamePlayHelp::Step::SideMove);
    EXPECT_TRUE(saidOnScreen("MOVE: hold A or L")) << "the words name the keys as bound";
    EXPECT_TRUE(saidOnScreen("Pause, then Controls"));
    controls.key(KeyCode::L, true);
    step();
    controls.key(KeyCode::L, false);

    ASSERT_EQ(waitForStep(), GamePlayHelp::Step::Zoom);
    EXPECT_TRUE(saidOnScreen("SCOPE: right button, wheel"));
    controls.wheel(1);
    step();

    ASSERT_EQ(waitForStep(), GamePlayHelp::Step::Aim);
    EXPECT_TRUE(controls.mouseAims()) << "the mouse aims while the help waits for it";
    controls.mouseMove({640, 360}, {20, 0});
    step();

    ASSERT_EQ(waitForStep(), GamePlayHelp::Step::Fire);
    EXPECT_TRUE(saidOnScreen("FIRE: left button or Space"));
    EXPECT_FALSE(prefs.hasKey(prefkeys::FirstTime));
    controls.mouseButton(0, true, {640, 360});
    step();
    controls.mouseButton(0, false, {640, 360});
    step();
    EXPECT_EQ(prefs.getString(prefkeys::FirstTime), "False");
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << "the game runs on";
}

} // namespace
} // namespace vellorin::testing
