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

#include "ads/adsManager.h"
#include "core/GameTypes.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "ads/ScreenAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "frontend/LevelPlanesFuncs.h"
#include "frontend/SelectionLevel.h"
#include "frontend/TouchHandler.h"

namespace vellorin::testing {

constexpr float frame = 1.0f / 60.0f;

inline void resetFrontendState() {
    LevelPlanesFuncs::clickeallowed = false;
    LevelPlanesFuncs::isPlayClicked = false;
    SelectionLevel::imageCount = 1;
    TouchHandler::handler = nullptr;
    TouchHandler::stimulateMouseTouches = false;
    TouchHandler::desktopPlatform = true;
    adsManager::_instance = nullptr;
    adsManager::init_once = true;
    AudioListener::pause = false;
}

// The game's content copied beside the stand-in scenes of tests/fixtures/map, once per test run and removed
// at its end.
inline std::filesystem::path contentWithStandIns() {
    namespace fs = std::filesystem;
    struct Copy {
        fs::path root = fs::temp_directory_path() / ("vellorin-map-content-" + std::to_string(::getpid()));
        Copy() {
            fs::remove_all(root);
            fs::copy(VELLORIN_CONTENT_DIR, root, fs::copy_options::recursive);
            fs::copy(VELLORIN_TEST_FIXTURES "/map/scenes", root / "scenes",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        ~Copy() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    };
    static const Copy copy;
    return copy.root;
}

class FrontendWorld : public ::testing::Test {
protected:
    explicit FrontendWorld(const std::filesystem::path& content = VELLORIN_CONTENT_DIR)
        : prefs(Prefs::inMemory()), scenes(setUpWorld(world, content)) {
        resetFrontendState();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        ads.emplace(world);
        GameObject& manager = world.createObject("AdsManager");
        manager.addComponent<adsManager>();
        world.dontDestroyOnLoad(manager);
    }
    ~FrontendWorld() override { resetFrontendState(); }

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
