// A headless world for the mission map and the card screen: every engine service on the game's own content
// (or on a copy of it with small stand-in mission and store scenes, for loads that must succeed), the game's
// types registered, saved preferences in memory, an ad manager over a layer that notes every call, and the
// screens' shared state cleared before and after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ScreenAds.h"
#include "ads/adsManager.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "frontend/LevelPlanesFuncs.h"
#include "frontend/SelectionLevel.h"
#include "frontend/TouchHandler.h"
#include "game/GameTypes.h"
#include "WorldSteps.h"

namespace vellorin::testing {


// A copy of the game's content, made once per test run by `adjust` and removed at its end.
template <typename Adjust>
std::filesystem::path contentCopy(const char* tag, Adjust adjust) {
    namespace fs = std::filesystem;
    struct Copy {
        fs::path root;
        Copy(const char* name, Adjust& change)
            : root(fs::temp_directory_path() / ("vellorin-" + std::string(name) + "-" + std::to_string(::getpid()))) {
            fs::remove_all(root);
            fs::copy(VELLORIN_CONTENT_DIR, root, fs::copy_options::recursive);
            change(root);
        }
        ~Copy() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    };
    static const Copy copy(tag, adjust);
    return copy.root;
}

// The game's content with the small stand-in mission and store scenes of tests/fixtures/map over it.
inline std::filesystem::path contentWithStandIns() {
    return contentCopy("map-content", [](const std::filesystem::path& root) {
        std::filesystem::copy(VELLORIN_TEST_FIXTURES "/map/scenes", root / "scenes",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    });
}

// The game's content with no mission scene, for loads that must fail.
inline std::filesystem::path contentWithoutMissions() {
    return contentCopy("no-missions", [](const std::filesystem::path& root) {
        for (int n = 1; n <= 9; ++n) std::filesystem::remove(root / "scenes" / ("Level" + std::to_string(n) + ".json"));
    });
}

class FrontendWorld : public ::testing::Test {
protected:
    explicit FrontendWorld(const std::filesystem::path& content = VELLORIN_CONTENT_DIR)
        : prefs(Prefs::inMemory()), scenes(setUpWorld(world, content)) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        ads.emplace(world);
        GameObject& manager = world.createObject("AdsManager");
        manager.addComponent<adsManager>();
        world.dontDestroyOnLoad(manager);
    }
    ~FrontendWorld() override { MissionState::reset(); }

    void step() { world.step(frame); }
    void run(float seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) step();
    }
    // Plays an input script to its end, then lets two more frames pass.
    void play(const std::string& script) {
        ASSERT_TRUE(InputScript::of(world).play(script));
        for (int i = 0; i < 600 && !InputScript::of(world).finished(); ++i) step();
        ASSERT_TRUE(InputScript::of(world).finished()) << script;
        step();
        step();
    }
    void clear(std::initializer_list<int> missions) {
        for (int n : missions) prefs.setString(prefkeys::levelClear(n), prefkeys::cleared);
    }

    GameObject& object(const std::string& name) {
        GameObject* found = world.find(name);
        if (!found) throw std::runtime_error("no active object \"" + name + "\"");
        return *found;
    }
    bool shown(const std::string& name) const { return world.find(name) != nullptr; }
    std::string text(const std::string& name) {
        auto* t = object(name).getComponent<Text>();
        return t ? t->text : "<no text>";
    }
    Camera& camera() {
        if (Camera* c = Camera::main(world)) return *c;
        throw std::runtime_error("no main camera");
    }
    // Where a world point shows on screen now, in pixels from the bottom left.
    glm::vec2 onScreen(const glm::vec3& point) { return glm::vec2(camera().WorldToScreenPoint(point)); }
    static std::string at(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
    std::optional<ScreenAds> ads;
};

} // namespace vellorin::testing
