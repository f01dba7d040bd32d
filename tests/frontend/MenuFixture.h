// A headless run of the real front-end scenes: the game's content folder with stand-ins for the scenes the
// menus lead to (so a test sees where Play goes without running the next screen), saved preferences in a
// file of their own, an ad layer that keeps a note of every call, and helpers that tap named UI elements
// through input scripts and step the frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldSteps.h"
#include "ads/ScreenAds.h"
#include "ads/adsManager.h"
#include "core/MissionState.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "frontend/MenuCommon.h"
#include "frontend/SelectionLevel.h"
#include "frontend/menu.h"
#include "game/GameTypes.h"

namespace vellorin::testing {

namespace fs = std::filesystem;


// The game's content, with every scene file linked in except the stand-ins written over it.
class ContentWithStandIns {
public:
    explicit ContentWithStandIns(const std::vector<std::string>& standIns) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("vellorin-frontend-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        const fs::path real = VELLORIN_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "scenes"))
            fs::create_symlink(entry.path(), root_ / "scenes" / entry.path().filename());
        for (const auto& name : standIns) {
            fs::remove(root_ / "scenes" / (name + ".json"));
            std::ofstream(root_ / "scenes" / (name + ".json"))
                << R"({"scene": ")" << name << R"(", "objects": [{"name": ")" << name << R"(StandIn"}]})";
        }
    }
    ~ContentWithStandIns() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ContentWithStandIns(const ContentWithStandIns&) = delete;
    ContentWithStandIns& operator=(const ContentWithStandIns&) = delete;

    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

class FrontEndWorld : public ::testing::Test {
protected:
    FrontEndWorld()
        : content({"Store", "MissionSelection"}), prefsFile(content.root() / "prefs.db"), prefs(prefsFile),
          scenes(setUpWorld(world, content.root())) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        ads.emplace(world);
    }
    ~FrontEndWorld() override { MissionState::reset(); }

    void step() { world.step(frame); }
    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    float runUntil(Done done, float seconds) {
        return stepUntil(world, done, seconds);
    }
    float secondsUntilScene(const std::string& name, float limit) {
        return runUntil([&] { return scenes.activeSceneName() == name; }, limit);
    }

    // The splash first, as in the game, so the ad manager is there for the scene that follows.
    void startAt(const std::string& scene) {
        scenes.loadNow("Splash");
        if (scene != "Splash") scenes.loadNow(scene);
        step();
    }

    // Plays an input script and steps until it has been fed and the frame after.
    void play(const std::string& script) {
        ASSERT_TRUE(InputScript::of(world).play(script));
        step();
        while (!InputScript::of(world).finished()) step();
        step();
    }
    void tap(const std::string& element) {
        ASSERT_TRUE(UiSystem::of(world).locate(element)) << "\"" << element << "\" is not on screen";
        play("at 0 tap \"" + element + "\"\n");
    }
    void backKey() { play("at 0 key Escape\n"); }

    bool shown(const std::string& name) const { return world.find(name) != nullptr; }
    GameObject& object(const std::string& name) { return activeObject(world, name); }
    // Objects that may be switched off, found anyway.
    GameObject* anyObject(const std::string& name) { return findAny(world, name); }

    // What another run of the game would read from the file: only what was saved.
    std::string savedString(const std::string& key) const { return Prefs(prefsFile).getString(key); }
    std::optional<int> savedInt(const std::string& key) const {
        Prefs saved(prefsFile);
        if (!saved.hasKey(key)) return std::nullopt;
        return saved.getInt(key);
    }

    NullAudioBackend& audio() { return static_cast<NullAudioBackend&>(AudioSystem::of(world).backend()); }
    std::size_t played(const std::string& clip) { return audio().count(clip); }
    const std::vector<std::vector<std::string>>& launched() {
        return dynamic_cast<RecordingLauncher&>(Application::of(world).launcher()).launched();
    }
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsSink::of(world).events()) names.push_back(e.name);
        return names;
    }

    LogCapture log;
    ContentWithStandIns content;
    fs::path prefsFile;
    Prefs prefs;
    World world;
    SceneManager& scenes;
    std::optional<ScreenAds> ads;
};

} // namespace vellorin::testing
