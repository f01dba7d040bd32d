// A key changed on the controls screen of a run of the game is still changed in the next run: the first run
// rebinds fire to K through the menus, a second reads the store back, and desktop controls over that store
// fire on K and no longer on Space.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BinaryRun.h"
#include "FireProbe.h"
#include "app/DesktopControls.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

TEST(ControlsRestart, ARebindingMadeInTheMenusSurvivesARestart) {
    const fs::path dir = app_test::scratchDir("controls-restart");
    const fs::path script = dir / "rebind.script";
    {
        std::ofstream out(script);
        out << "at 0.2 wait \"SettingsButton\"\nat 0.5 tap \"SettingsButton\"\nat 1 tap \"ControlsButton\"\n"
               "at 1.5 tap \"Key0Button\"\nat 2 key K\nat 2.5 tap \"ControlsBackButton\"\n";
    }
    const auto first = app_test::run({"--headless", "--scene", "MainMenu_New", "--seconds", "4", "--script",
                                      script.string(), "--data-dir", (dir / "save").string()});
    ASSERT_EQ(first.status, 0) << first.out;
    const auto read = app_test::run({"prefs", "get", "KeyFire", "--data-dir", (dir / "save").string()});
    EXPECT_EQ(read.out, "K\n");

    Prefs prefs(dir / "save" / "prefs.db");
    World world;
    world.setPrefs(&prefs);
    GameObject& player = world.createObject("Player");
    player.addComponent<FPSInputController>().setEnabled(false);
    auto& fire = player.addComponent<testing::FireProbe>();
    DesktopControls controls(world);
    world.step(1.0f / 60.0f);
    for (KeyCode code : {KeyCode::Space, KeyCode::K}) {
        controls.key(code, true);
        world.step(1.0f / 60.0f);
        controls.key(code, false);
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(fire.presses(), 1u);
    fs::remove_all(dir);
}

} // namespace
} // namespace vellorin
