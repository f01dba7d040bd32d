// A headless world on the bullet-camera fixture (tests/fixtures/bulletcam) with the game's types, saved
// preferences in memory and the shared mission state cleared; it fires the shipped cinematic bullet from the
// origin at eye height and steps single frames while watching for the moment something happens.
//
// "Range": "FPSCamera" (on, listener on), "GUICamera" (off), "DeathCamera" (off, listener off), "MapCamera"
// (on, listener off), the HUD "Canvas", a real "GameController", and one soldier "Target" 50 units ahead.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "core/GameController.h"
#include "core/MissionState.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/Gun.h"
#include "engine/kit/KitSpawn.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "sniper/myActionCam.h"
#include "WorldSteps.h"

namespace vellorin::bulletcam_test {

using vellorin::testing::frame;
constexpr const char* rigClone = "AS_Bullet_BlurAC 1(Clone)";
const glm::vec3 muzzle{0.0f, 1.85f, 0.0f};

inline ::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

class BulletCamFixture : public ::testing::Test {
protected:
    BulletCamFixture() {
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        MissionState::reset();
    }
    ~BulletCamFixture() override { MissionState::reset(); }

    void load(const char* scene) {
        scenes.loadNow(scene);
        run(0.1f);
    }

    // The cinematic bullet at the muzzle pointing at `at`; its camera is handed `enemy` as the rifle does.
    GameObject& fire(const glm::vec3& at, GameObject* enemy) {
        GameObject* rig = spawnTemplate(world, TemplateRef{"AS_Bullet_BlurAC 1"}, muzzle, glm::quat(1, 0, 0, 0));
        EXPECT_NE(rig, nullptr);
        rig->transform().lookAt(at);
        GameObject* camera = nullptr; // the one riding this bullet, not one still watching an earlier kill
        for (GameObject* c : world.findAllWithTag("myActionCam"))
            if (c->transform().isChildOf(rig->transform())) camera = c;
        EXPECT_NE(camera, nullptr);
        if (camera && enemy) camera->sendMessage("setEnemy", Ref<GameObject>(enemy));
        rigRef = rig;
        cameraRef = camera;
        return *rig;
    }
    GameObject& head(const char* soldier = "Target") { return object(soldier).transform().find("Head")->gameObject(); }

    void step() { world.step(frame); }
    void run(float realSeconds) {
        for (int i = 0; i < static_cast<int>(realSeconds / frame + 0.5f); ++i) step();
    }
    // Steps single frames until `done` holds; false if it never did within `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }
    double now() const { return world.time().time; }
    float timeScale() const { return world.time().timeScale; }
    float physicsStep() const { return world.time().fixedDeltaTime; }

    GameObject& object(const std::string& name) {
        GameObject* o = world.find(name);
        if (!o) throw std::runtime_error("no active object \"" + name + "\"");
        return *o;
    }
    GameObject* anyObject(const std::string& name) const {
        for (const auto& o : world.objects())
            if (o->name() == name && !o->destroyPending()) return o.get();
        return nullptr;
    }
    Camera& camera(const std::string& name) { return *object(name).getComponent<Camera>(); }
    AudioListener* listener(const std::string& name) { return object(name).getComponent<AudioListener>(); }
    myActionCam& actionCam() { return *cameraRef->getComponent<myActionCam>(); }
    bool restored() const { return !cameraRef; }

    LogCapture log;
    Prefs prefs = Prefs::inMemory();
    World world;
    SceneManager& scenes = setUpWorld(world, VELLORIN_TEST_FIXTURES "/bulletcam");
    Ref<GameObject> rigRef, cameraRef;
};

} // namespace vellorin::bulletcam_test
