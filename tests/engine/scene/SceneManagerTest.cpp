// Scene switches on real fixture content: by name, by build index and in the background; what survives them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// Drives a SceneManager over fixture content and checks when a switch takes effect and what is
// left afterwards. loadNow switches before it returns, loadScene waits for the end of the next
// world.step, and loadSceneAsync spreads the work over several steps and reports through an
// operation object. LoadProbe is a service that counts the sceneLoaded calls and notes whether the
// new scene's marker could be found at that moment.
struct LoadProbe : Service {
    int loads = 0;
    bool markerAwake = false;
    void sceneLoaded(World& world) override {
        ++loads;
        markerAwake = world.find("OtherMarker") != nullptr;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // The manager comes out of setUpWorld, so world has to be declared before scenes: members are
    // built in that order, and setUpWorld needs a finished world.
    SceneManagerTest() : scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/content")) {}
    World world;
    SceneManager& scenes;
};

TEST_F(SceneManagerTest, LoadsByNameAndByBuildIndexAtTheEndOfTheFrame) {
    scenes.loadNow("Sample");
    EXPECT_EQ(scenes.activeSceneName(), "Sample");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);

    scenes.loadScene(1);
    EXPECT_TRUE(world.find("Player")) << "the old scene stays until the frame ends";
    world.step(frame);
    EXPECT_EQ(scenes.activeSceneName(), "Other");
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_FALSE(world.find("Player"));
    EXPECT_TRUE(world.find("OtherMarker"));

    scenes.loadScene("Sample");
    world.step(frame);
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    EXPECT_FALSE(world.find("OtherMarker"));
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveAreKeptAcrossLoads) {
    scenes.loadNow("Sample");
    GameObject* music = world.find("Music");
    ASSERT_TRUE(music);
    // The pointer comparison below could be fooled by a new object at the old address. The Ref
    // adds that the original object is still alive.
    Ref<GameObject> kept(music);
    scenes.loadScene("Other");
    world.step(frame);
    EXPECT_TRUE(kept);
    EXPECT_EQ(world.find("Music"), music);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressOverSeveralFramesThenSwitches) {
    scenes.loadNow("Sample");
    // Added after Sample has loaded, so the expected count of 1 covers the background load alone.
    auto& probe = world.addService(std::make_unique<LoadProbe>());
    auto operation = scenes.loadSceneAsync("Other");
    std::vector<float> progress;
    // The limit of ten frames turns a load that never finishes into a failed assertion and not a
    // hang. The old scene is checked before each step, so it must stay active up to the frame that
    // completes the load.
    for (int i = 0; i < 10 && !operation->isDone; ++i) {
        EXPECT_EQ(scenes.activeSceneName(), "Sample");
        world.step(frame);
        progress.push_back(operation->progress);
    }
    ASSERT_TRUE(operation->isDone);
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Other");
    EXPECT_EQ(probe.loads, 1);
    EXPECT_TRUE(probe.markerAwake);
    EXPECT_TRUE(operation->error.empty());
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheCurrentSceneAndSaysWhy) {
    scenes.loadNow("Sample");
    LogCapture log;
    scenes.loadScene("Broken");
    world.step(frame);
    EXPECT_EQ(scenes.activeSceneName(), "Sample");
    EXPECT_TRUE(world.find("Player"));
    EXPECT_TRUE(log.contains("Broken.json: object \"A\": field \"tag\""));

    auto operation = scenes.loadSceneAsync("Nowhere");
    for (int i = 0; i < 5; ++i) world.step(frame);
    // isDone also turns true on failure, so a caller has to read error to tell the outcomes apart.
    EXPECT_TRUE(operation->isDone);
    EXPECT_NE(operation->error.find("not in"), std::string::npos);
    scenes.loadScene(99);
    // Logged by the call itself, with no step in between.
    EXPECT_TRUE(log.contains("no scene has that build index"));
    // The same broken file that loadScene only logs makes loadNow throw.
    EXPECT_THROW(scenes.loadNow("Broken"), ContentError);
}

TEST_F(SceneManagerTest, EveryLoadCommitsTheSavedPreferences) {
    const auto file = std::filesystem::temp_directory_path() / ("vellorin-scene-prefs-" + std::to_string(::getpid()) + ".db");
    // Clears a file left by an earlier run that had the same process id.
    std::filesystem::remove(file);
    {
        Prefs prefs(file);
        world.setPrefs(&prefs);
        prefs.setInt("TotalCash", 750);
        scenes.loadNow("Sample");
        // A second connection sees only committed data.
        EXPECT_EQ(Prefs(file).getInt("TotalCash"), 750);
        // The world outlives prefs, so it has to let go of the pointer before the scope ends.
        world.setPrefs(nullptr);
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace vellorin
