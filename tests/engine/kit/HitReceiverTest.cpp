// The kit's base receiver struck by real bullets: damage to the root's health with the shot's push, impact
// sounds only while sound is on, and the decay effect left behind.
#include <set>

#include "BulletKitFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/kit/HitReceiver.h"
#include "engine/kit/RagdollHealth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin::hits_test {
namespace {

// Flies real bullets along +z into a dummy and reads what the hit did to health, body, sounds and
// effects. The dummy has two levels: the root holds the health and the rigid body, while the torso
// below it holds the collider and the receiver, which is pointed back at the root. A hit on the
// child therefore has to reach the parent. shoot() fires and runs long enough for the bullet to
// arrive, so results can be checked right after it.
class HitReceiverTest : public BulletKitFixture {
protected:
    void SetUp() override {
        BulletKitFixture::SetUp();
        load("Surfaces");
        GameObject& root = world.createObject("Dummy");
        root.transform().setPosition({60, 0, 10});
        health = &root.addComponent<RagdollHealth>();
        health->HP = 50;
        body = &root.addComponent<Rigidbody>();
        body->isKinematic = true;
        // Without gravity, the velocity measured after death comes from the shot's pushes alone.
        body->useGravity = false;
        GameObject& torso = world.createObject("Torso");
        torso.transform().setParent(&root.transform(), false);
        torso.transform().setLocalPosition({0, 1, 0});
        // The torso's centre is at (60, 1, 10), in the line of fire at height 1. Its depth of 0.4
        // puts the front face at z = 10 - 0.2 = 9.8, where the decay effect is expected.
        torso.addComponent<BoxCollider>().size = {0.6f, 1.2f, 0.4f};
        receiver = &torso.addComponent<HitReceiver>();
        receiver->RootObject = &root;
        receiver->DecayFX = TemplateRef{"BloodSpray"};
        receiver->DecayDuration = 1.0f;
        auto& clips = AudioClipLibrary::of(world);
        receiver->Sounds = {clips.get("flesh"), clips.get("thud")};
    }
    void shoot() {
        fire({60, 1, 0}, {60, 1, 10});
        run(0.1f);
    }
    std::vector<PlayRecord> impactSounds() {
        std::vector<PlayRecord> out;
        // Impact sounds are told apart by having no object name in their record. The cast to a
        // reference throws if the world runs on another audio backend.
        for (const PlayRecord& r : dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).played())
            if (r.object.empty()) out.push_back(r);
        return out;
    }

    RagdollHealth* health = nullptr;
    Rigidbody* body = nullptr;
    HitReceiver* receiver = nullptr;
};

TEST_F(HitReceiverTest, BulletsTakeTheRootsHealthAndTheKillingOneThrowsItAlongTheShot) {
    const FlyingBullet& first = fire({60, 1, 0}, {60, 1, 10});
    ASSERT_EQ(first.Damage, 40);
    // Copied before the run, since the bullet hits during it and the reference may not outlive
    // that.
    const float force = static_cast<float>(first.HitForce);
    run(0.1f);
    EXPECT_EQ(health->HP, 10);
    EXPECT_FALSE(health->dead());
    EXPECT_TRUE(body->isKinematic);
    shoot();
    EXPECT_TRUE(health->dead());
    // Health goes 50, 10, 0: the second hit of 40 takes more than is left, and the result stops at
    // zero instead of -30.
    EXPECT_EQ(health->HP, 0);
    EXPECT_FALSE(body->isKinematic);
    // The death's push along the flight, then the bullet's own impulse on the now loose body (1 kg).
    EXPECT_TRUE(near(body->velocity(), {0, 0, force + force / body->mass}, 0.05f));
}

TEST_F(HitReceiverTest, OneOfTheSoundsPlaysAtTheHitPointOnlyWhenSoundIsOn) {
    health->HP = 100000; // stays in the line of fire
    prefs.setString("SoundOn", "true");
    shoot();
    prefs.setString("SoundOn", "");
    shoot();
    EXPECT_TRUE(impactSounds().empty()) << "only \"True\" switches sound on";
    prefs.setString("SoundOn", "True");
    std::set<std::string> heard;
    // The setting has to be read at each hit, as it changes between shots on the same receiver. If
    // both clips are equally likely, twelve hits miss one of them about once in 2048 runs.
    for (int i = 0; i < 12; ++i) shoot();
    for (const PlayRecord& r : impactSounds()) heard.insert(r.clip);
    EXPECT_EQ(impactSounds().size(), 12u);
    EXPECT_EQ(heard, (std::set<std::string>{"flesh", "thud"}));
}

TEST_F(HitReceiverTest, TheDecayEffectFacesAlongTheShotAndALittleDownForItsDuration) {
    shoot();
    GameObject* spray = world.find("BloodSpray(Clone)");
    ASSERT_TRUE(spray);
    EXPECT_TRUE(near(spray->transform().position(), {60, 1, 9.8f}, 1e-3f));
    EXPECT_TRUE(near(spray->transform().forward(), glm::normalize(glm::vec3(0, -0.5f, 1)), 1e-4f));
    // shoot() has already run 0.1 s, so this check comes at about 0.9 s and the next at about 1.1
    // s, on either side of the duration of 1.0 s.
    run(0.8f);
    EXPECT_TRUE(world.find("BloodSpray(Clone)"));
    run(0.2f);
    EXPECT_FALSE(world.find("BloodSpray(Clone)"));
}

} // namespace
} // namespace vellorin::hits_test
