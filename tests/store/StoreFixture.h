// A headless world on the real content for the store tests: the game's types, saved preferences in memory, an
// ad manager over an ad layer that keeps a note of every call, and input scripts to drive the screen. The
// content is seen through a scratch folder that adds a bare main menu and mission map while the real ones are
// not in the tree, so the store's scene loads can be seen to happen.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <optional>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ScreenAds.h"
#include "ads/adsManager.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "store/StoreController.h"
#include "store/rotater.h"

namespace vellorin::testing {

constexpr float storeFrame = 1.0f / 60.0f;

// The real content folder with every entry linked in, plus the scenes the store leads to when absent.
class StoreContent {
public:
    static const std::filesystem::path& root() {
        static StoreContent content;
        return content.root_;
    }

private:
    StoreContent() {
        namespace fs = std::filesystem;
        const fs::path real = VELLORIN_CONTENT_DIR;
        root_ = fs::temp_directory_path() / ("vellorin-store-content-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), root_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "scenes"))
            fs::create_symlink(entry.path(), root_ / "scenes" / entry.path().filename());
        for (const char* scene : {"MainMenu_New", "MissionSelection"}) {
            const fs::path file = root_ / "scenes" / (std::string(scene) + ".json");
            if (!fs::exists(file))
                std::ofstream(file) << "{\"scene\": \"" << scene << "\", \"objects\": [{\"name\": \"" << scene << "Marker\"}]}\n";
        }
    }
    ~StoreContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
};

class StoreWorld : public ::testing::Test {
protected:
    StoreWorld() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, StoreContent::root())) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        ads.emplace(world);
        world.createObject("AdsManager").addComponent<adsManager>();
        ads->clear(); // the networks' start-up requests
    }
    ~StoreWorld() override { MissionState::reset(); }

    // Loads the store and runs its first frame.
    void open() {
        scenes.loadNow("Store");
        step();
    }
    void step() { world.step(storeFrame); }
    void run(float seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / storeFrame)); frames > 0; --frames) step();
    }
    // Plays an input script to its end, then one frame more for what it set off.
    void play(const std::string& script) {
        InputScript& input = InputScript::of(world);
        if (!input.play(script)) throw std::runtime_error("bad input script:\n" + script);
        for (int frames = 0; !input.finished(); ++frames) {
            if (frames > 60 * 30) throw std::runtime_error("input script did not finish:\n" + script);
            step();
        }
        step();
    }
    // A tap on the screen point where the main camera sees an object's centre (3D buttons).
    std::string tapOn(const std::string& name) {
        const Camera* camera = Camera::main(world);
        if (!camera) throw std::runtime_error("no main camera");
        const glm::vec3 p = camera->WorldToScreenPoint(object(name).transform().position());
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    }

    GameObject& object(const std::string& name) {
        GameObject* found = world.find(name);
        if (!found) throw std::runtime_error("no active object \"" + name + "\"");
        return *found;
    }
    bool shown(const std::string& name) const { return world.find(name) != nullptr; }
    std::string text(const std::string& name) {
        const Text* t = object(name).getComponent<Text>();
        return t ? t->text : "<no text>";
    }
    StoreController& store() {
        StoreController* found = object("StoreController").getComponent<StoreController>();
        if (!found) throw std::runtime_error("no store controller");
        return *found;
    }
    const NullAudioBackend& audio() { return static_cast<const NullAudioBackend&>(AudioSystem::of(world).backend()); }
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsSink::of(world).events()) names.push_back(e.name);
        return names;
    }
    int cash() const { return prefs.getInt(prefkeys::TotalCash); }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
    std::optional<ScreenAds> ads;
};

} // namespace vellorin::testing
