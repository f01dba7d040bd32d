// The hits fixture with the game's types registered and the shared mission state cleared, plus look-ups of
// soldier parts and a frame-by-frame stepper.
#pragma once

#include <functional>

#include "core/GameController.h"
#include "core/MissionState.h"
#include "enemies/PrisonerAI.h"
#include "engine/kit/BulletKitFixture.h"
#include "game/GameTypes.h"
#include "sniper/Hit_Body.h"

namespace vellorin::hits_test {

class HitsGameFixture : public BulletKitFixture {
protected:
    void SetUp() override {
        BulletKitFixture::SetUp();
        registerGameTypes(TypeRegistry::global());
        MissionState::reset();
    }
    void TearDown() override { MissionState::reset(); }

    GameObject& object(const char* name) {
        GameObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // World position of a named part of a figure ("Head", "Body").
    glm::vec3 part(const char* figure, const char* partName) {
        Transform* t = object(figure).transform().find(partName);
        EXPECT_NE(t, nullptr) << figure << "/" << partName;
        return t ? t->position() : glm::vec3(0.0f);
    }
    // A bullet level with the part, fired from 20 units in front of the figures' line.
    FlyingBullet& fireAt(const char* figure, const char* partName) {
        const glm::vec3 target = part(figure, partName);
        return fire({target.x, target.y, 0.0f}, target);
    }
    Hit_Body& rootBody(const char* figure) { return *object(figure).getComponent<Hit_Body>(); }

    // Steps single frames until `done` holds; false if it never did within `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 120) {
        for (int i = 0; i < maxFrames; ++i) {
            world.step(frame);
            if (done()) return true;
        }
        return false;
    }
};

} // namespace vellorin::hits_test
