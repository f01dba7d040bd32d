// The aim rows and the controls screen on the shipped scenes: reached from the main menu's settings and from the
// pause menu, a key changed by pressing its button and then the new key, the back key closing the screen (and
// only the screen), the aim speed stored at once.
#include <gtest/gtest.h>

#include "core/ControlSettings.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/ui/Text.h"
#include "scenario/MissionScene.h"

namespace vellorin::testing {
namespace {

class ControlsScreenTest : public MissionScene {
protected:
    // Leaves the controls screen open with the settings behind it. The half seconds give the scene
    // and the settings panel time to come up before the next tap.
    void openMenuControls() {
        scenes.loadNow("MainMenu_New");
        run(0.5f);
        play("at 0 tap \"SettingsButton\"\nat 0.5 tap \"ControlsButton\"\n");
        run(0.2f);
    }
};

// The two speeds have separate keys: one tap on faster leaves 110 in the first, one on slower
// leaves 90 in the scoped one. The switch is stored as the text "True" but labelled "ON". No panel
// is closed before the checks, so nothing waits for a way out to be saved.
TEST_F(ControlsScreenTest, TheSettingsAimRowsStoreTheirValueAtOnce) {
    scenes.loadNow("MainMenu_New");
    run(0.5f);
    play("at 0 tap \"SettingsButton\"\nat 0.5 tap \"AimSpeedFaster\"\nat 0.7 tap \"ScopedAimSpeedSlower\"\n"
         "at 0.9 tap \"InvertAimSwitch\"\n");
    run(0.2f);
    EXPECT_EQ(prefs.getInt(prefkeys::AimSensitivity), 110);
    EXPECT_EQ(prefs.getInt(prefkeys::AimSensitivityScoped), 90);
    EXPECT_EQ(prefs.getString(prefkeys::InvertAim), "True");
    EXPECT_EQ(activeObject(world, "AimSpeedValue").getComponent<Text>()->text, "110%");
    EXPECT_EQ(activeObject(world, "InvertAimSwitchLabel").getComponent<Text>()->text, "ON");
}

TEST_F(ControlsScreenTest, FromTheMainMenuAKeyIsChangedAndTheBackKeyReturnsToTheSettings) {
    openMenuControls();
    ASSERT_TRUE(shown(objects::ControlsPanel));
    EXPECT_FALSE(shown("SettingPanel")) << "the settings wait underneath";
    // Row 0 is the fire key. The tap only makes it listen; the next key pressed becomes the new
    // binding.
    play("at 0 tap \"Key0Button\"\n");
    EXPECT_EQ(activeObject(world, "Key0ButtonLabel").getComponent<Text>()->text, "press a key...");
    play("at 0 key K\n");
    run(0.1f);
    EXPECT_EQ(prefs.getString("KeyFire"), "K");
    EXPECT_EQ(activeObject(world, "Key0ButtonLabel").getComponent<Text>()->text, "K");

    // Row 4 is move left. While it listens, Escape calls off the change: it is neither taken as
    // the new key nor passed on to close the screen.
    play("at 0 tap \"Key4Button\"\nat 0.2 key Escape\n");
    run(0.2f);
    EXPECT_TRUE(shown(objects::ControlsPanel)) << "Escape while listening keeps the old key and the screen";
    EXPECT_EQ(ControlSettings::load(prefs).key(ControlAction::MoveLeft), KeyCode::A);

    // Nothing is listening now, so the same key closes the screen.
    play("at 0 key Escape\n");
    run(0.2f);
    EXPECT_FALSE(shown(objects::ControlsPanel));
    EXPECT_TRUE(shown("SettingPanel"));
    EXPECT_FALSE(shown("MainMenuPanel")) << "one back key, one step back";
}

TEST_F(ControlsScreenTest, ItSaysWhetherAControllerIsPluggedIn) {
    openMenuControls();
    EXPECT_EQ(activeObject(world, "PadStatus").getComponent<Text>()->text, "No game controller plugged in");
    // Set while the screen is already open: one frame later the line must have changed, so the
    // status cannot be read just once on opening.
    Input::of(world).gamepads = {"Test Controller"};
    step();
    EXPECT_EQ(activeObject(world, "PadStatus").getComponent<Text>()->text, "Plugged in: Test Controller");
}

TEST_F(ControlsScreenTest, ResetPutsEveryKeyBack) {
    // Bound before the menu is opened, so the label must come from the stored key. Alpha9 is shown
    // as "9", and row 7 is the pause key.
    ControlSettings::bind(prefs, ControlAction::Pause, KeyCode::Alpha9);
    openMenuControls();
    EXPECT_EQ(activeObject(world, "Key7ButtonLabel").getComponent<Text>()->text, "9");
    play("at 0 tap \"ResetKeysButton\"\n");
    run(0.1f);
    EXPECT_EQ(prefs.getString("KeyPause"), "P");
    EXPECT_EQ(activeObject(world, "Key7ButtonLabel").getComponent<Text>()->text, "P");
}

// Escape means something different each time: it pauses the game, then closes the controls screen,
// then resumes from the pause menu. Each press may undo one layer only.
TEST_F(ControlsScreenTest, FromThePauseMenuTheBackKeyClosesTheScreenAndTheGameStaysPaused) {
    begin("Level1", 0);
    skipBriefing();
    play("at 0 key Escape\n");
    run(0.2f);
    ASSERT_TRUE(GameController::isPause);
    play("at 0 tap \"Controls Button\"\n");
    run(0.1f);
    ASSERT_TRUE(shown(objects::ControlsPanel));
    play("at 0 key Escape\n");
    run(0.2f);
    EXPECT_FALSE(shown(objects::ControlsPanel));
    EXPECT_TRUE(GameController::isPause);
    EXPECT_TRUE(shown("PauseMenu"));
    play("at 0 key Escape\n");
    run(0.2f);
    EXPECT_FALSE(GameController::isPause);
}

class MissionActionsTest : public MissionScene {};

TEST_F(MissionActionsTest, ThePauseAndKitButtonsPauseAndHeal) {
    prefs.setInt(prefkeys::TotalHealthKits, 3);
    begin("Level1", 0);
    skipBriefing();
    // Health has to be below full for healing to show; 0.4 is the mark the later check must
    // exceed.
    setMeterScale(controller().healthBar, 0.4f);
    Input& input = Input::of(world);
    // Stands in for a finger on a named button. It repeats the button's state before each sampling
    // of the input, and does nothing while no name is set.
    struct Holder : InputHook {
        const char* name = nullptr;
        bool down = false;
        void beforeSample(World&, Input& in) override {
            if (name) in.holdButton(name, down);
        }
    } holder;
    input.addHook(holder);
    holder.name = "Health Kit", holder.down = true;
    step();
    // Letting go needs a frame of its own under the same name. If the name changed to "Pause"
    // first, the hook would never report the health kit button as released.
    holder.down = false;
    step();
    // One press and release uses one kit: 3 becomes 2.
    EXPECT_EQ(prefs.getInt(prefkeys::TotalHealthKits), 2);
    EXPECT_GT(health(), 0.4f);
    holder.name = "Pause", holder.down = true;
    step();
    holder.down = false;
    step();
    EXPECT_TRUE(GameController::isPause) << "the pause button pauses when it is let go, like the back key";
    // The hook is a local object, while the input lives in the fixture's world and outlasts this
    // function. The checks above are EXPECTs, which carry on after a failure, so this line is
    // still reached.
    input.removeHook(holder);
}

} // namespace
} // namespace vellorin::testing
