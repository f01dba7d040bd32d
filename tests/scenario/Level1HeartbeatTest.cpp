// The low-health heartbeat ("LowHealthSound") of the real first mission: silent at full health whatever the
// sound switches say, and once a hit brings the player low it plays only with "SoundOn" at "True".
#include "scenario/MissionWorld.h"

#include "enemies/EnemypetrolAI.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace vellorin::testing {
namespace {

struct Switches {
    const char* sound;
    const char* music;
    bool heartbeatWhenLow;
};

class Level1HeartbeatTest : public MissionWorld, public ::testing::WithParamInterface<Switches> {
protected:
    Level1HeartbeatTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    // A returning player without armour, with the switches of the case, past the briefing.
    void begin() {
        prefs.setString("FirstTime", "False");
        prefs.setInt(prefkeys::ArmourEquipped, 10);
        prefs.setString(prefkeys::SoundOn, GetParam().sound);
        prefs.setString(prefkeys::MusicOn, GetParam().music);
        scenes.loadNow("Level1");
        step();
        skipBriefing();
    }
    AudioSource& heartbeat() { return *anyObject(world, "LowHealthSound").getComponent<AudioSource>(); }
    std::size_t heartbeatsPlayed() {
        return dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).count("heartbeat");
    }
};

TEST_P(Level1HeartbeatTest, SilentAtFullHealth) {
    begin();
    run(3.0f);
    ASSERT_FLOAT_EQ(health(), 1.0f);
    EXPECT_FALSE(heartbeat().enabled());
    EXPECT_FALSE(heartbeat().isPlaying());
    EXPECT_EQ(heartbeatsPlayed(), 0u);
}

TEST_P(Level1HeartbeatTest, AHitThatBringsThePlayerLowStartsItOnlyWithTheSoundOn) {
    begin();
    Transform& bar = controller().healthBar->transform();
    bar.setLocalScale({0.4f, bar.localScale().y, bar.localScale().z});
    Ref<GameObject> decreaser = object("GuardBack").getComponent<EnemypetrolAI>()->healthDecreaserGO;
    ASSERT_TRUE(decreaser);
    decreaser->setActive(true);
    ASSERT_GT(runUntil([&] { return health() < 0.35f; }, 2.0f), 0.0f) << "the decreaser hits once";
    EXPECT_GT(health(), 0.0f);
    EXPECT_EQ(heartbeat().enabled(), GetParam().heartbeatWhenLow);
    EXPECT_EQ(heartbeatsPlayed() > 0, GetParam().heartbeatWhenLow);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitches, Level1HeartbeatTest,
                         ::testing::Values(Switches{"True", "True", true}, Switches{"True", "False", true},
                                           Switches{"False", "True", false}, Switches{"False", "False", false}),
                         [](const ::testing::TestParamInfo<Switches>& param) {
                             return std::string("Sound") + param.param.sound + "Music" + param.param.music;
                         });

} // namespace
} // namespace vellorin::testing
