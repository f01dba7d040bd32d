// A mission scene with the player's rifle rig (tests/fixtures/rifle): "Player" with the gun holder, the input
// controller, the motor and five guns (gun 3 semi-automatic, the rest bolt-action), its camera "FPSCamera",
// a soldier whose head and body carry colliders, "GUICamera", "ActionCamera", a probe on "ImpFunctions" and
// disabled probe movers on "ClimbingSlodier" and "MovingTank". Bullets are plain marked objects.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/MissionState.h"
#include "engine/Engine.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/kit/GunHanddle.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/TouchArea.h"
#include "engine/kit/WeaponKitTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRules.h"

namespace vellorin::testing {

// Counts the message the fire input sends to "ImpFunctions".
class FirstFireProbe : public Component {
public:
    static void describe(Describe<FirstFireProbe>& d) { d.op<&FirstFireProbe::FirstFireDone>("FirstFireDone"); }
    int calls = 0;
    void FirstFireDone() { ++calls; }
};

// Stands in for the path mover, matched by the end of its registered name.
class ProbePathMover : public Component {
public:
    static void describe(Describe<ProbePathMover>&) {}
};

// A disabled component that the first shot must leave alone.
class OtherProbe : public Component {
public:
    static void describe(Describe<OtherProbe>&) {}
};

// Marks a bullet made from a template.
class BulletMarker : public Component {
public:
    static void describe(Describe<BulletMarker>&) {}
};

enum class Aim { Head, Body, Nothing };

class RifleFixture : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;
    static constexpr const char* ordinary = "Bullet(Clone)";
    static constexpr const char* cinematic = "AS_Bullet_BlurAC 1(Clone)";

    RifleFixture() {
        registerWeaponKitTypes(TypeRegistry::global());
        installGameRules();
        TypeRegistry::global().add<FirstFireProbe>("FirstFireProbe");
        TypeRegistry::global().add<ProbePathMover>("ProbePathMover");
        TypeRegistry::global().add<OtherProbe>("OtherProbe");
        TypeRegistry::global().add<BulletMarker>("BulletMarker");
        world.setPrefs(&prefs);
        UiSystem::of(world).setTextureSizes([](std::string_view name) -> std::optional<glm::vec2> {
            if (name == "ui/crosshair") return glm::vec2(40.0f, 30.0f);
            return std::nullopt;
        });
        MissionState::reset();
    }
    ~RifleFixture() override { MissionState::reset(); }

    // Starts `scene` with the equipped gun and the stored bullets, and runs its first frame.
    void start(const std::string& scene, int equipped = 0, int stored = 50, const std::string& sound = "False") {
        prefs.setInt("GunEquipped", equipped);
        prefs.setInt("TotalBullets", stored);
        prefs.setString("SoundOn", sound);
        scenes.loadNow(scene);
        step();
    }

    void step() { world.step(frame); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void wait(float seconds) { steps(static_cast<int>(seconds / frame + 0.5f)); }

    GameObject& object(const std::string& name) {
        GameObject* o = world.find(name);
        if (!o) throw std::runtime_error("no active object \"" + name + "\"");
        return *o;
    }
    GameObject* inactive(const std::string& name) {
        for (const auto& o : world.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    GunHanddle& handdle() { return *object("Player").getComponent<GunHanddle>(); }
    Gun& gun() { return *handdle().current(); }
    PlayerMotor& motor() { return *object("Player").getComponent<PlayerMotor>(); }
    Camera& camera() { return *object("FPSCamera").getComponent<Camera>(); }
    TouchArea& area(const std::string& name) { return *object(name).getComponent<TouchArea>(); }
    int storedBullets() { return prefs.getInt("TotalBullets"); }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }

    // Moves the soldier so that the camera's straight-ahead ray meets his head, his body or nothing.
    void aim(Aim where) {
        const glm::vec3 place = where == Aim::Head ? glm::vec3(0, 10, 20)
                                : where == Aim::Body ? glm::vec3(0, 11, 20)
                                                     : glm::vec3(100, 10, 0);
        object("Soldier").transform().setPosition(place);
        step();
    }

    // The centre of a touch area in screen pixels, origin bottom left.
    glm::vec2 centreOf(const std::string& areaName) {
        const Rect r = area(areaName).guiRect();
        return {r.x + r.width * 0.5f, static_cast<float>(world.screen().height) - (r.y + r.height * 0.5f)};
    }
    void tapByTouch(glm::vec2 point, int finger = 0) {
        input.touchDown(finger, point);
        step();
        input.touchUp(finger, point);
        step();
    }
    void tapByMouse(glm::vec2 point) {
        input.mouseButton(0, true, point);
        step();
        input.mouseButton(0, false, point);
        step();
    }

    World world;
    Prefs prefs = Prefs::inMemory();
    SceneManager& scenes = setUpWorld(world, std::string(VELLORIN_TEST_FIXTURES) + "/rifle");
    Input& input = Input::of(world);
};

} // namespace vellorin::testing
