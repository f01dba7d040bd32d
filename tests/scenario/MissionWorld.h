// A whole fixture mission run headless (tests/fixtures/mission): the mission controller and HUD over the real
// player rig, three soldiers with their dead bodies, the blood overlay that hurts the player after the first
// shot, and the ad manager. The player is driven the way a finger would be, through input scripts: drags in
// the aim area turn the view, taps on the fire area shoot.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "WorldSteps.h"
#include "core/CoreFixture.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/input/InputScript.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/TouchArea.h"

namespace vellorin::testing {

// The soldiers Level1 holds, which several of its tests count.
inline constexpr int level1Soldiers = 6;

inline const std::string missionContent = VELLORIN_TEST_FIXTURES "/mission";

class MissionWorld : public ::testing::Test {
protected:
    // Any content folder whose "Level1" carries the real player rig; the mission fixture by default.
    explicit MissionWorld(const std::string& content = missionContent)
        : prefs(Prefs::inMemory()), scenes(setUpWorld(world, content)) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
    }
    ~MissionWorld() override { MissionState::reset(); }

    // Starts the mission scene ("Level1" unless named) with these stored settings and runs its first frame.
    void start(int armour, const std::string& scene = "Level1") {
        prefs.setInt(prefkeys::TotalCash, 0);
        prefs.setInt(prefkeys::ArmourEquipped, armour);
        prefs.setInt(prefkeys::GunEquipped, 0);
        prefs.setString(prefkeys::SoundOn, prefkeys::True);
        scenes.loadNow(scene);
        step();
    }
    // The same as a returning player: the first-play help already done.
    void startReturning(int armour, const std::string& scene = "Level1") {
        prefs.setString(prefkeys::FirstTime, prefkeys::False);
        start(armour, scene);
    }
    // Ends the binocular briefing through its skip button, as a player would.
    void skipBriefing() {
        play("at 0 tap \"SkipButton\"\n");
        run(0.5f);
    }

    void step() { world.step(frame); }
    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    float runUntil(Done done, float seconds) {
        return stepUntil(world, done, seconds);
    }

    // Plays `script` and steps until every event of it has been fed.
    void play(const std::string& script) {
        InputScript& player = InputScript::of(world);
        ASSERT_TRUE(player.play(script, "test script")) << script;
        ASSERT_GT(runUntil([&] { return player.finished(); }, 5.0f), 0.0f) << script;
    }

    // A drag in the aim area that turns the view onto `target`, as a finger would.
    void aimAt(const glm::vec3& target) {
        PlayerMotor& m = motor();
        const glm::vec3 to = target - object("FPSCamera").transform().position();
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        const float pitch = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z))); // positive looks down
        const float turn = std::remainder(yaw - m.yaw(), 360.0f);
        const glm::vec2 from = centreOf("AimArea");
        const glm::vec2 drag{turn / m.lookSensitivity, (m.pitch() - pitch) / m.lookSensitivity};
        std::ostringstream script;
        script.precision(9);
        script << "at 0 drag " << from.x << ' ' << from.y << " to " << from.x + drag.x << ' ' << from.y + drag.y
               << " over 0.25\n";
        play(script.str());
    }
    void tapFire() {
        const glm::vec2 fire = centreOf("FireArea");
        std::ostringstream script;
        script << "at 0 tap " << fire.x << ' ' << fire.y << "\n";
        play(script.str());
    }
    // The centre of a touch area in screen pixels, origin bottom left.
    glm::vec2 centreOf(const std::string& areaName) {
        const Rect r = object(areaName).getComponent<TouchArea>()->guiRect();
        return {r.x + r.width * 0.5f, static_cast<float>(world.screen().height) - (r.y + r.height * 0.5f)};
    }

    GameObject& object(const std::string& name) { return activeObject(world, name); }
    // Objects of this name that are not on their way out, active or not.
    int count(const std::string& name) const {
        return static_cast<int>(std::count_if(world.objects().begin(), world.objects().end(), [&](const auto& o) {
            return o->name() == name && !o->destroyPending();
        }));
    }
    bool shown(const std::string& name) const {
        return std::any_of(world.objects().begin(), world.objects().end(), [&](const auto& o) {
            return o->name() == name && o->activeInHierarchy();
        });
    }
    PlayerMotor& motor() { return *object("Player").getComponent<PlayerMotor>(); }
    GameController& controller() {
        if (!GameController::instance) throw std::runtime_error("no mission controller");
        return *GameController::instance;
    }
    float health() { return controller().healthBar->transform().localScale().x; }
    int cash() { return prefs.getInt(prefkeys::TotalCash); }
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsSink::of(world).events()) names.push_back(e.name);
        return names;
    }
    bool recorded(const std::string& event) {
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

} // namespace vellorin::testing
