// A headless mission with the sniper's HUD (tests/fixtures/hud): "Player" with the rifle rig (five guns tagged
// "gun", the fire area) and the side mover, the three spots 2 units apart, the HUD canvas with the zoom slider
// wired to "ImpFunctions", the health, armour and zoom texts, the arrows and glows, the magnifier panel, the two
// sounds, vehicles tagged "HoMover" on a looping road, an untagged patrol on it and "DrivingSoldier".
// "Level2" holds the rig and the first-play help instead. Saved preferences are in memory; the ad layer
// keeps a note of every call.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ScreenAds.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/kit/GunHanddle.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "sniper/ImpFunctions.h"

namespace vellorin::testing {

class HudFixture : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    HudFixture() {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        ads.emplace(world);
    }
    ~HudFixture() override { MissionState::reset(); }

    // Loads `scene` with the equipped gun and armour; its components are awake but have not run yet.
    void load(const std::string& scene = "Level1", int gun = 0, int armour = 10, const char* sound = "True") {
        prefs.setInt("GunEquipped", gun);
        prefs.setInt("ArmourEquipped", armour);
        prefs.setInt("TotalBullets", 50);
        prefs.setString("SoundOn", sound);
        scenes.loadNow(scene);
    }
    // The same, and the scene's first frame.
    void start(const std::string& scene = "Level1", int gun = 0, int armour = 10, const char* sound = "True") {
        load(scene, gun, armour, sound);
        step();
    }

    void step() { world.step(frame); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void run(float seconds) { steps(static_cast<int>(std::lround(seconds / frame))); }

    GameObject& object(const std::string& name) {
        GameObject* found = world.find(name);
        if (!found) throw std::runtime_error("no active object \"" + name + "\"");
        return *found;
    }
    GameObject& anyObject(const std::string& name) {
        for (const auto& o : world.objects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object \"" + name + "\"");
    }
    bool shown(const std::string& name) {
        GameObject* found = world.find(name);
        return found && found->activeInHierarchy();
    }
    ImpFunctions& hud() { return *object("ImpFunctions").getComponent<ImpFunctions>(); }
    Slider& slider() { return *object("Slider").getComponent<Slider>(); }
    std::string text(const std::string& name) { return object(name).getComponent<Text>()->text; }
    GunHanddle& holder() { return *object("Player").getComponent<GunHanddle>(); }
    Gun& gun() { return *holder().current(); }
    bool soundEnabled(const std::string& name) { return object(name).getComponent<AudioSource>()->enabled(); }
    void setHealth(float scale) {
        glm::vec3 s = object("HealthBar").transform().localScale();
        s.x = scale;
        object("HealthBar").transform().setLocalScale(s);
    }

    bool play(const std::string& script) { return InputScript::of(world).play(script); }
    // A finger held at a screen point (origin bottom left) until lift().
    void hold(glm::vec2 point, int finger = 0) { input.touchDown(finger, point); }
    void lift(glm::vec2 point, int finger = 0) { input.touchUp(finger, point); }

    LogCapture log;
    Prefs prefs = Prefs::inMemory();
    World world;
    SceneManager& scenes = setUpWorld(world, std::string(VELLORIN_TEST_FIXTURES) + "/hud");
    Input& input = Input::of(world);
    std::optional<ScreenAds> ads;
};

} // namespace vellorin::testing
