// Test helpers for the bullet kit and the hit resolution: a world set up on the hits fixture content
// (tests/fixtures/hits), in-memory saved preferences, a log capture, bullets fired from templates, and a
// watcher that reads a bullet's state at the end of every frame it lives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/BulletKitTypes.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/KitSpawn.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameRules.h"
#include "WorldSteps.h"

namespace vellorin::hits_test {

using vellorin::testing::frame;

// What a bullet looked like after the updates of the last frame it was seen in.
struct BulletSeen {
    std::string lastHitTag;
    bool ended = false;
    glm::vec3 position{0.0f};
    int frames = 0;
};

class BulletWatch : public Component {
public:
    static void describe(Describe<BulletWatch>&) {}
    BulletSeen* seen = nullptr;
    void LateUpdate() override {
        const FlyingBullet* bullet = getComponent<FlyingBullet>();
        if (!bullet || !seen) return;
        *seen = {bullet->lastHitTag(), bullet->ended(), transform().position(), seen->frames + 1};
    }
};

class BulletKitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerBulletKitTypes(TypeRegistry::global());
        installGameRules();
        TypeRegistry::global().add<BulletWatch>("BulletWatch");
        world.setPrefs(&prefs);
        setUpWorld(world, VELLORIN_TEST_FIXTURES "/hits");
    }

    void load(const char* scene) { SceneManager::of(world).loadNow(scene); }

    // A bullet cloned from `templateName` at `from`, pointing at `at`; `seen` (optional) follows it.
    FlyingBullet& fire(const glm::vec3& from, const glm::vec3& at, const char* templateName = "Bullet",
                       BulletSeen* seen = nullptr) {
        GameObject* clone = spawnTemplate(world, TemplateRef{templateName}, from, glm::quat(1, 0, 0, 0));
        EXPECT_NE(clone, nullptr) << templateName;
        clone->transform().lookAt(at);
        if (seen) clone->addComponent<BulletWatch>().seen = seen;
        return *clone->getComponent<FlyingBullet>();
    }

    void run(float seconds) {
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) world.step(frame);
    }

    // Active objects of this name.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->activeInHierarchy() && o->name() == name) ++n;
        return n;
    }

    LogCapture log;
    Prefs prefs = Prefs::inMemory();
    World world;
};

inline ::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

} // namespace vellorin::hits_test
