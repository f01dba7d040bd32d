// The shipped first mission, headless: during play the rifle draws its crosshair; the pause menu hides the play
// HUD and the crosshair goes with it, and both come back when play resumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WorldSteps.h"
#include "core/CoreFixture.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace vellorin::testing {
namespace {

bool drawsTexture(World& world, const std::string& texture) {
    const DrawList& list = UiSystem::of(world).guiDrawList();
    return std::any_of(list.begin(), list.end(), [&](const DrawCommand& c) { return c.texture == texture; });
}

TEST(ShippedSightTest, TheCrosshairIsDrawnDuringPlayOnlyNotOverThePauseMenu) {
    MissionState::reset();
    Prefs prefs = Prefs::inMemory();
    prefs.setString(prefkeys::FirstTime, "False"); // the first-play help would freeze the mission
    World world(1);
    world.setPrefs(&prefs);
    world.screen().width = 1280;
    world.screen().height = 720;
    SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
    registerGameTypes(TypeRegistry::global());
    scenes.loadNow("Splash");
    world.step(frame);
    scenes.loadNow("Level1");
    bool playing = false;
    for (int i = 0; i < framesIn(20.0f) && !playing; ++i) {
        // The binocular intro is skipped as a player would.
        if (auto skip = UiSystem::of(world).locate("SkipButton")) {
            Input::of(world).touchDown(0, *skip);
            world.step(frame);
            Input::of(world).touchUp(0, *skip);
        }
        world.step(frame);
        playing = drawsTexture(world, "hud/crosshair");
    }
    ASSERT_TRUE(playing) << "the mission's play begins with the crosshair drawn";

    GameController* controller = world.findObjectOfType<GameController>();
    ASSERT_NE(controller, nullptr);
    controller->PauseToggle();
    world.step(frame);
    world.step(frame);
    EXPECT_FALSE(drawsTexture(world, "hud/crosshair")) << "nothing of the sight over the pause menu";

    controller->PauseToggle();
    world.step(frame);
    EXPECT_TRUE(drawsTexture(world, "hud/crosshair")) << "back in play";
    MissionState::reset();
}

} // namespace
} // namespace vellorin::testing
