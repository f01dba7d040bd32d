// The victory celebration ("Level6") as shipped: the commander's speech to the men who gather for it, the
// revellers round the bonfire and the music, all until the first shot; and hits that take an eighth of the
// health bar.
#include "scenario/CampaignSceneWorld.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/OnscreenBlood.h"
#include "enemies/BeforeFireIdleAnims.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/LeaderAddressing.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"

namespace vellorin::testing {
namespace {

constexpr int level6Soldiers = 11;

class Level6SceneTest : public CampaignSceneWorld {
protected:
    // Takes several clips because the one playing at the moment of the check is not fixed. An
    // object without an Animation gives false.
    bool playsOneOf(const std::string& name, std::initializer_list<const char*> clips) {
        const auto* anim = object(name).getComponent<Animation>();
        return anim && std::any_of(clips.begin(), clips.end(), [&](const char* c) { return anim->IsPlaying(c); });
    }
    // Distance over the ground, with height ignored: offsets of 0.6 in x and 0.8 in z give 1.0
    // whatever y is, just too far for the 0.99 limit used below.
    float planar(const std::string& a, const std::string& b) {
        const glm::vec3 d = object(a).transform().position() - object(b).transform().position();
        return std::hypot(d.x, d.z);
    }
};

TEST_F(Level6SceneTest, TheCommanderSpeaksHisMenGatherAndTheRevellersCelebrateUntilTheFirstShot) {
    begin("Level6");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), level6Soldiers);
    // Time for the listeners to walk to their spots and change from patrolling to listening.
    run(14.0f);
    // The celebration lasts only while this flag is false, so the checks below would mean nothing
    // after a shot.
    ASSERT_FALSE(FPSInputController::firstFire);
    EXPECT_TRUE(object("CampLeader").getComponent<LeaderAddressing>());
    EXPECT_TRUE(playsOneOf("CampLeader", {"soldierTalk", "soldierCheer", "soldierIdle"}));
    for (const char* listener : {"Listener0", "Listener1", "Listener2"}) {
        // "Listener" fills indices 0 to 7, so index 8 is the digit: Listener1 belongs to
        // ListenSpot1. Starting from a std::string makes the plus append that character.
        const std::string spot = std::string("ListenSpot") + listener[8];
        EXPECT_LT(planar(listener, spot), 0.99f) << listener << " came to hear him";
        const auto* listening = object(listener).getComponent<LeaderAddressing>();
        ASSERT_NE(listening, nullptr) << listener;
        // The two behaviours exclude each other here: listening is enabled while the patrol AI is
        // disabled, and after the shot the patrol AI is back and the listening component is gone.
        EXPECT_TRUE(listening->enabled()) << listener;
        EXPECT_FALSE(object(listener).getComponent<EnemypetrolAI>()->enabled()) << listener << " stands and listens";
        EXPECT_TRUE(playsOneOf(listener, {"soldierListen", "soldierCheer"})) << listener;
    }
    for (const char* reveller : {"Reveller0", "Reveller1", "Reveller2"}) {
        EXPECT_TRUE(object(reveller).getComponent<BeforeFireIdleAnims>()) << reveller;
        EXPECT_TRUE(playsOneOf(reveller, {"soldierCheer", "soldierDance", "soldierIdle"})) << reveller;
    }
    AudioSource& music = *object("CelebrationMusic").getComponent<AudioSource>();
    EXPECT_TRUE(music.enabled()) << "the music plays with the sound on";
    // Kept from before the shot as the reference for the fade checked at the end.
    const float loud = music.volume;

    // Setting the flag directly sends no bullet from the sniper, so none of the men checked below
    // can be hit by one.
    FPSInputController::firstFire = true; // as the first shot does
    step();
    step();
    // The component itself must be gone, not merely disabled.
    EXPECT_FALSE(object("CampLeader").getComponent<LeaderAddressing>()) << "the speech ends at the shot";
    for (const char* listener : {"Listener0", "Listener1", "Listener2"}) {
        EXPECT_FALSE(object(listener).getComponent<LeaderAddressing>()) << listener;
        EXPECT_TRUE(object(listener).getComponent<EnemypetrolAI>()->enabled()) << listener << " is a soldier again";
    }
    for (const char* reveller : {"Reveller0", "Reveller1", "Reveller2"})
        EXPECT_FALSE(object(reveller).getComponent<BeforeFireIdleAnims>()) << reveller;
    // Time for the revellers to take up firing and for the music to drop by more than 0.05, for
    // example from 0.5 to below 0.45.
    run(3.0f);
    for (const char* reveller : {"Reveller0", "Reveller1", "Reveller2"})
        EXPECT_TRUE(playsOneOf(reveller, {"soldierFire", "HitFromFront"})) << reveller << " fires back";
    EXPECT_LT(music.volume, loud - 0.05f) << "the music fades once the shooting starts";
}

TEST_F(Level6SceneTest, EveryHitTakesAnEighthOfTheHealthBar) {
    begin("Level6");
    const auto overlays = all<OnscreenBlood>();
    // Without this minimum, the loop below would pass on an empty list.
    ASSERT_GE(overlays.size(), 6u);
    for (const OnscreenBlood* overlay : overlays) {
        if (overlay->gameObject().name() == "OnScreenBloodEffectTank") continue; // the rocket's overlay empties the bar
        EXPECT_FLOAT_EQ(overlay->HealthSubtractFactor, 0.125f) << overlay->gameObject().name();
    }
    FPSInputController::firstFire = true;
    // Stops at the first frame with any loss, so the sum below measures the opening blow.
    ASSERT_GT(runUntil([&] { return health() < 1.0f; }, 40.0f), 0.0f) << "the alerted camp shoots back";
    // Health 0.875 gives 1 hit, and two overlays in one frame leave 0.75, which gives 2.
    const float hits = (1.0f - health()) / 0.125f; // overlays due in the same frame land together
    EXPECT_GE(hits, 0.999f);
    // Only whole eighths pass: a loss of 0.2 would give 1.6, which is 0.4 away from the nearest
    // whole number.
    EXPECT_NEAR(hits, std::round(hits), 1e-3f) << "health " << health();
}

} // namespace
} // namespace vellorin::testing
