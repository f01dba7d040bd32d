// The kit's health and its deaths: hit points that add up, a death clip by index, a ragdoll of every body
// of the figure, and a topple for a figure without bodies.
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimTypes.h"
#include "engine/base/World.h"
#include "engine/kit/BulletKitTypes.h"
#include "engine/kit/RagdollHealth.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

class RagdollHealthTest : public ::testing::Test {
protected:
    // The figure starts with no bodies and no Animation. Each test adds what it needs, and that
    // decides which kind of death it gets.
    void SetUp() override {
        registerBulletKitTypes(TypeRegistry::global());
        registerPhysicsTypes(TypeRegistry::global());
        registerAnimTypes(TypeRegistry::global());
        figure = &world.createObject("Figure");
        health = &figure->addComponent<RagdollHealth>();
    }
    // Makes a child of the figure, so a body on it is found only if the death looks below the root
    // object.
    GameObject& limb(const char* name) {
        GameObject& o = world.createObject(name);
        o.transform().setParent(&figure->transform(), false);
        return o;
    }
    // Held still until death, so a test can tell a released body by isKinematic turning false.
    // Gravity is off, which leaves the velocity given by the shot as the one to measure.
    Rigidbody& kinematic(GameObject& o) {
        Rigidbody& b = o.addComponent<Rigidbody>();
        b.isKinematic = true;
        b.useGravity = false;
        return b;
    }
    // Adds one Animation to the figure, so call it once per test with all the names. The clips
    // move nothing; a name, a length and a wrap mode are enough to ask which one is playing.
    Animation& clips(std::initializer_list<const char*> names) {
        Animation& a = figure->addComponent<Animation>();
        for (const char* n : names) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = n;
            clip->length = 1.0f;
            clip->wrapMode = WrapMode::ClampForever;
            a.AddClip(clip);
        }
        return a;
    }
    // Rounds to the nearest whole frame: 0.05 s is 3 frames and 0.25 s is 15. Without the added
    // half, a quotient just under a whole number would lose a frame.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.step(frame);
    }

    World world;
    GameObject* figure = nullptr;
    RagdollHealth* health = nullptr;
};

TEST_F(RagdollHealthTest, DamageAddsUpAndTheFigureDiesOnceWhenNoneIsLeft) {
    health->HP = 30;
    Rigidbody& body = kinematic(*figure);
    health->ApplyDamage(10, {0, 0, 5}, 0);
    health->ApplyDamage(10, {0, 0, 5}, 0);
    EXPECT_EQ(health->HP, 10);
    EXPECT_FALSE(health->dead());
    // 25 points against the 10 left: the hit points stop at 0 and do not go to -15. The later hit
    // carries a velocity of 50, so a second push would stand out clearly against the 5 expected.
    health->ApplyDamage(25, {0, 0, 5}, 0);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(health->HP, 0);
    health->ApplyDamage(10, {0, 0, 50}, 0);
    run(0.05f); // at least one physics step
    EXPECT_NEAR(body.velocity().z, 5.0f, 1e-3f) << "a dead figure takes no second death push";
}

TEST_F(RagdollHealthTest, DeathLetsEveryBodyOfTheFigureGoWithTheShotsVelocity) {
    Animation& walk = clips({"Walk"});
    walk.Play("Walk");
    Rigidbody& hips = kinematic(*figure);
    Rigidbody& arm = kinematic(limb("Arm"));
    health->ApplyDamage(500, {3, 0, 4}, 0);
    run(0.05f); // at least one physics step
    // Both the body on the root and the one on the child get the full velocity; it is not shared
    // out between them.
    for (Rigidbody* b : {&hips, &arm}) {
        EXPECT_FALSE(b->isKinematic);
        EXPECT_NEAR(b->velocity().x, 3.0f, 1e-3f);
        EXPECT_NEAR(b->velocity().z, 4.0f, 1e-3f);
    }
    EXPECT_FALSE(walk.enabled()) << "the clip would fight the simulation";
}

TEST_F(RagdollHealthTest, TheDeathIndexPicksTheDeathClipAndAnUnknownOneFallsBackToTheRagdoll) {
    Animation& anim = clips({"FallBack", "FallFront"});
    health->DeadAnimations = {"FallBack", "FallFront"};
    Rigidbody& body = kinematic(*figure);
    // Index 1 selects the second name in the list. Playing a clip and releasing the bodies exclude
    // each other, so the body must still be kinematic afterwards.
    health->ApplyDamage(100, {0, 0, 4}, 1);
    EXPECT_TRUE(anim.IsPlaying("FallFront"));
    EXPECT_FALSE(anim.IsPlaying("FallBack"));
    EXPECT_TRUE(body.isKinematic) << "the clip carries the death";

    GameObject& other = world.createObject("Other");
    RagdollHealth& second = other.addComponent<RagdollHealth>();
    second.DeadAnimations = {"FallBack"};
    Rigidbody& loose = kinematic(other);
    // Index 3 lies past the end of a list of one, so no clip is chosen and the bodies are released
    // instead.
    second.ApplyDamage(100, {0, 0, 4}, 3);
    EXPECT_FALSE(loose.isKinematic);
}

TEST_F(RagdollHealthTest, AFigureWithoutBodiesTopplesTheWayTheShotWent) {
    // The first check comes at 0.25 s, half of this time; the second at 0.6 s, when the fall is
    // over.
    health->ToppleTime = 0.5f;
    health->ApplyDamage(100, {10, 0, 0}, 0);
    run(0.25f);
    const glm::vec3 half = figure->transform().up();
    EXPECT_GT(half.x, 0.05f);
    // Above 0.5 means the figure leans less than 60 degrees from upright.
    EXPECT_GT(half.y, 0.5f) << "still on the way down";
    run(0.35f);
    const glm::vec3 up = figure->transform().up();
    // The shot's velocity of 10 along +X gives only the direction: the figure ends lying flat with
    // its up axis along +X.
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
}

} // namespace
} // namespace vellorin
