// Sources and listeners in a stepped world: what gets played and recorded, play-on-enable, ends and loops,
// real-time playback, the global pause and volume, live field changes and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// A constant level makes the expected mix independent of the playback position. Rounding is needed
// because a product such as seconds × 44100 may fall just below the whole number, and truncation
// would then lose a frame.
AudioClipPtr steady(const char* name, float seconds, float value) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * AudioMixer::sampleRate));
    return std::make_shared<const AudioClip>(name, AudioMixer::sampleRate, 1, std::vector<float>(frames, value));
}

// Each test gets a fresh world with one enabled listener. The usual course is to build a source,
// start it, let run() step the world so that time passes and changed fields are taken over, then
// look at what was started through played() and at what is audible through mixed(). Mixing also
// moves playback on, if only by the few samples requested.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioTypes(TypeRegistry::global());
        // Pause and volume are static and outlive a world, so a value left by another test would
        // otherwise leak into this one.
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
        ears = &world.createObject("Main Camera").addComponent<AudioListener>();
    }
    void TearDown() override {
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
    }

    // Lists the sounds that were started, whether or not they could be heard. The reference cast
    // throws std::bad_cast if the world uses a different backend.
    const std::deque<PlayRecord>& played() {
        return dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).played();
    }
    // A source whose object was inactive while it was set up, as a scene load builds it.
    AudioSource& source(const char* object, AudioClipPtr clip, bool playOnAwake = false, bool active = true) {
        GameObject& o = world.createObject(object);
        // Switched off before the component is added, so that enabling happens with the clip and
        // playOnAwake already set. The setActive call at the end is then what may start the sound;
        // with active false that is left to the test.
        o.setActive(false);
        AudioSource& s = o.addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.playOnAwake = playOnAwake;
        o.setActive(active);
        return s;
    }
    // One step is a sixtieth of a second, or 735 samples: 6 steps are 0.1 s and 30 are half a
    // second.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(frame);
    }
    // Pulls samples straight from the audio system without stepping the world, so field changes
    // still waiting for a step are not heard here.
    std::vector<float> mixed(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        AudioSystem::of(world).mix(out.data(), frames);
        return out;
    }

    World world;
    AudioListener* ears = nullptr;
};

TEST_F(AudioSourceTest, OneShotIsRecordedWithItsScaleOnlyWhenTheSourceCanPlay) {
    const AudioClipPtr click = steady("click", 0.1f, 0.25f);
    // The source has no clip of its own; a one-shot brings its clip along.
    AudioSource& s = source("GameController", nullptr);
    s.volume = 0.5f;
    run(3);
    s.PlayOneShot(click, 2.0f);
    ASSERT_EQ(played().size(), 1u);
    const PlayRecord& r = played().front();
    EXPECT_EQ(r.clip, "click");
    EXPECT_EQ(r.object, "GameController");
    // The source's 0.5 times the scale of 2; the scale is recorded separately as well.
    EXPECT_FLOAT_EQ(r.volume, 1.0f);
    EXPECT_FLOAT_EQ(r.volumeScale, 2.0f);
    EXPECT_TRUE(r.oneShot);
    EXPECT_EQ(r.frame, 3u);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.25f * 0.5f * 2.0f) << "heard at volume × scale";
    EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's clip";

    LogCapture log;
    s.setEnabled(false);
    s.PlayOneShot(click, 2.0f);
    // Enabled again so that the next refusals are due to the inactive object alone. The single
    // message has to cover both reasons.
    s.setEnabled(true);
    s.gameObject().setActive(false);
    s.PlayOneShot(click, 2.0f);
    s.Play();
    EXPECT_EQ(played().size(), 1u);
    EXPECT_EQ(log.count("PlayOneShot ignored: the audio source on \"GameController\" is disabled or its object inactive"),
              1u)
        << "said once, not on every attempt";

    // With the object active again, the missing clip is the one remaining reason to refuse.
    s.gameObject().setActive(true);
    s.PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(played().size(), 1u);
    EXPECT_TRUE(log.contains("\"GameController\": PlayOneShot with no clip"));
}

TEST_F(AudioSourceTest, EnablingPlaysTheClipWhenPlayOnAwakeAndDisablingStopsIt) {
    AudioSource& low = source("LowHealthSound", steady("heartbeat", 1.0f, 0.1f), true, false);
    low.loop = true;
    // Disabled before the object is activated; in the other order the activation would already
    // start the clip.
    low.setEnabled(false);
    low.gameObject().setActive(true);
    EXPECT_TRUE(played().empty()) << "a disabled source on an activated object stays silent";

    // Game code switches the loop on every frame while health is low; only the first switch starts it.
    for (int i = 0; i < 30; ++i) {
        // Enabling a source that is already enabled must change nothing; a restart on each call
        // would hold time() near 0 instead of letting it reach 0.5 s.
        low.setEnabled(true);
        run(1);
    }
    ASSERT_EQ(played().size(), 1u);
    EXPECT_FALSE(played().back().oneShot);
    EXPECT_TRUE(played().back().loop);
    EXPECT_TRUE(low.isPlaying());
    EXPECT_NEAR(low.time(), 0.5f, 1e-4f);

    low.setEnabled(false);
    EXPECT_FALSE(low.isPlaying());
    // isPlaying() turns false at once, while the mixer's voice count is looked at after a step.
    run(1);
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 0u);
    low.setEnabled(true);
    EXPECT_EQ(played().size(), 2u);
    EXPECT_FLOAT_EQ(low.time(), 0.0f) << "re-enabling starts from the top";

    AudioSource& quiet = source("Ambience", steady("wind", 1.0f, 0.1f), false);
    EXPECT_EQ(played().size(), 2u);
    // The source was active already, so it is switched off first to make the next line a real
    // change.
    quiet.setEnabled(false);
    quiet.setEnabled(true);
    EXPECT_EQ(played().size(), 2u) << "without playOnAwake, enabling plays nothing";

    AudioSource& music = source("MissionCompleteSound", steady("victory", 1.0f, 0.1f), true, false);
    music.gameObject().setActive(true);
    EXPECT_EQ(played().size(), 3u) << "showing the object plays it";
    EXPECT_EQ(played().back().object, "MissionCompleteSound");
}

TEST_F(AudioSourceTest, LoopKeepsPlayingPastTheClipAndAPlainClipEnds) {
    AudioSource& siren = source("Siren", steady("siren", 0.1f, 0.1f));
    AudioSource& shot = source("Shot", steady("shot", 0.1f, 0.1f));
    siren.loop = true;
    siren.Play();
    shot.Play();
    // Five steps are 3675 of the clip's 4410 samples, so the plain clip is still running; the
    // sixth uses up the rest.
    run(5);
    EXPECT_TRUE(shot.isPlaying());
    run(1);
    EXPECT_FALSE(shot.isPlaying()) << "six frames of 735 samples are its 4410";
    EXPECT_FLOAT_EQ(shot.time(), 0.0f);
    // The siren has now run 15 steps, 0.25 s, which is two and a half rounds of its loop.
    run(9);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_NEAR(siren.time(), 0.05f, 1e-5f) << "0.25 s into a 0.1 s loop";
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 1u);

    siren.loop = false;
    // From 0.05 s, three steps reach the end of the clip; the fourth leaves a margin.
    run(4);
    EXPECT_FALSE(siren.isPlaying()) << "switching the loop off lets it end at the clip's end";
}

// At a time scale of 0.01 the first 30 steps are only 0.005 s of game time, yet the sound must
// advance by the full half second.
TEST_F(AudioSourceTest, SoundsRunOnRealTimeThroughSlowMotion) {
    AudioSource& s = source("Gun", steady("fire", 2.0f, 0.1f));
    s.Play();
    world.time().timeScale = 0.01f;
    run(30);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    world.time().timeScale = 0.0f;
    run(30);
    EXPECT_NEAR(s.time(), 1.0f, 1e-4f) << "a stopped game clock does not stop sound either";
}

TEST_F(AudioSourceTest, GlobalPauseFreezesEverySoundAndSilencesTheMix) {
    AudioSource& s = source("Music", steady("music", 1.0f, 0.3f));
    s.loop = true;
    s.Play();
    run(6);
    const float before = s.time();
    AudioListener::pause = true;
    // Started during the pause, so it is recorded now but its 0.1 s begin to count when the pause
    // is lifted.
    s.PlayOneShot(steady("click", 0.1f, 0.3f), 2.0f);
    EXPECT_EQ(played().size(), 2u) << "a sound started while paused is still started";
    run(60);
    EXPECT_FLOAT_EQ(s.time(), before);
    EXPECT_TRUE(s.isPlaying()) << "paused by the listener, not stopped";
    EXPECT_EQ(mixed(4), std::vector<float>(8, 0.0f));

    AudioListener::pause = false;
    run(1);
    EXPECT_NEAR(s.time(), before + frame, 1e-5f);
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 2u) << "the click waited for the pause to lift";
    // One of the click's six steps is used up, so six more see it end while the looping music
    // remains.
    run(6);
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 1u);
}

// Changed fields reach a playing voice when the world steps, which is why a run(1) stands between
// each write and its check. A one-shot needs no step, as it starts with the current values.
TEST_F(AudioSourceTest, FieldChangesReachSoundsAlreadyPlaying) {
    AudioSource& s = source("Ambience", steady("wind", 1.0f, 0.5f));
    s.loop = true;
    s.Play();
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f);
    s.volume = 0.2f; // a fade, as game code writes it each frame
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[1], 0.1f);
    s.PlayOneShot(steady("click", 0.5f, 0.5f), 2.0f);
    // The music contributes 0.5 × 0.2 = 0.1 and the click 0.5 × 0.2 × 2 = 0.2, together 0.3; the
    // listener volume then halves that sum to 0.15.
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.1f + 0.5f * 0.2f * 2.0f);
    AudioListener::volume = 0.5f;
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f * (0.1f + 0.2f));
    s.mute = true;
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "muted sounds play on";
}

TEST_F(AudioSourceTest, PauseResumesWhereItStoppedAndStopEndsOneShotsToo) {
    AudioSource& s = source("Radio", steady("talk", 1.0f, 0.1f));
    s.Play();
    s.PlayOneShot(steady("beep", 1.0f, 0.1f));
    run(6);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // These 12 steps must not count: 0.1 s before the pause plus 0.1 s after it gives the 0.2 s
    // expected below.
    run(12);
    EXPECT_NEAR(s.time(), 0.1f, 1e-5f);
    s.UnPause();
    run(6);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-5f);
    // The beep lasts a second and just 24 steps have passed, so it is stopped here and has not
    // simply run out. No step is needed before the count.
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 0u);
    // Calls the operation by name instead of through the C++ method.
    s.call("Play");
    EXPECT_TRUE(s.isPlaying()) << "Play is an operation scenes and messages can call";
}

TEST_F(AudioSourceTest, WithNoListenerSoundsStartAndRunButNothingIsHeard) {
    ears->setEnabled(false);
    AudioSource& s = source("Dog", steady("bark", 1.0f, 0.4f));
    LogCapture log;
    s.Play();
    s.PlayOneShot(steady("growl", 1.0f, 0.4f));
    EXPECT_EQ(played().size(), 2u);
    EXPECT_EQ(log.lines().size(), 1u) << "warned once";
    EXPECT_TRUE(log.contains("no audio listener is enabled"));
    run(6);
    EXPECT_EQ(mixed(2), std::vector<float>(4, 0.0f));
    // Looser than elsewhere, because the two frames mixed just above also moved the sound on.
    EXPECT_NEAR(s.time(), 0.1f, 1e-3f);

    ears->setEnabled(true);
    // The listener's return takes effect with a step; both sounds then add up to 0.4 + 0.4.
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.8f);
}

// Fully placed, a sound ten units away has a tenth of its level, 0.5 / 10 = 0.05, here entirely in
// the right ear.
TEST_F(AudioSourceTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
    AudioSource& s = source("Helicopter", steady("rotor", 1.0f, 0.5f));
    s.transform().setPosition({10.0f, 0.0f, 0.0f}); // to the listener's right, ten times the full-volume distance
    s.spatialBlend = 1.0f;
    s.Play();
    std::vector<float> out = mixed(1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.05f);
    // Half blend averages the flat gain of 1 with the placed gain of each ear: (1 + 0) / 2 = 0.5
    // on the left and (1 + 0.1) / 2 = 0.55 on the right.
    s.spatialBlend = 0.5f;
    run(1);
    out = mixed(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f * 0.55f);
    s.Stop();

    ears->transform().setPosition({0.0f, 0.0f, 20.0f});
    // Needs no source, so the record carries an empty object name. The sound is 20 units from the
    // listener, giving 0.5 / 20 in both ears.
    AudioSource::PlayClipAtPoint(world, steady("impact", 1.0f, 0.5f), {0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(played().back().object, "");
    EXPECT_TRUE(played().back().oneShot);
    out = mixed(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f / 20.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f / 20.0f) << "straight behind: both ears alike";
    ears->transform().setPosition({0.0f, 0.0f, 5.0f});
    // The step works out the distance anew even though no source belongs to this sound.
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f / 5.0f) << "the listener moved closer";
}

TEST_F(AudioSourceTest, BadValuesAreReportedOnceAndNeverReachTheMix) {
    AudioSource& s = source("Broken", steady("hum", 1.0f, 0.5f));
    s.loop = true;
    s.volume = NAN;
    s.pitch = INFINITY;
    // Opened before Play() so that reports from starting the sound and from the three steps are
    // both counted; each field may be mentioned once in total.
    LogCapture log;
    s.Play();
    run(3);
    // Checked before mixing, which would move the position on. Three steps at pitch 1 are three
    // frame times.
    EXPECT_NEAR(s.time(), 3 * frame, 1e-5f) << "played at the fallback pitch";
    EXPECT_EQ(mixed(4), std::vector<float>(8, 0.0f)) << "an unreadable volume is silence";
    EXPECT_EQ(log.count("AudioSource on \"Broken\": volume is not a finite number; using 0"), 1u);
    EXPECT_EQ(log.count("AudioSource on \"Broken\": pitch is not a finite number; using 1"), 1u);
}

// The looping clip cannot end and the horn lasts a second, so after these two steps an empty mixer
// can only result from the destruction.
TEST_F(AudioSourceTest, DestroyedObjectsTakeTheirSoundsWithThem) {
    AudioSource& s = source("Truck", steady("engine", 1.0f, 0.1f));
    s.loop = true;
    s.Play();
    s.PlayOneShot(steady("horn", 1.0f, 0.1f));
    run(1);
    s.gameObject().destroy();
    run(1);
    EXPECT_EQ(AudioSystem::of(world).mixer().voiceCount(), 0u);
    EXPECT_EQ(mixed(1), std::vector<float>(2, 0.0f));
}

} // namespace
} // namespace vellorin

namespace vellorin {
namespace {

// Music sources follow the music volume, every other sound (one-shots and sounds at a point included) the effects
// volume; a change reaches sounds already playing at the end of the frame, and nonsense volumes cannot be loud.
TEST_F(AudioSourceTest, MusicAndEffectsFollowTheirOwnVolume) {
    AudioSource& music = source("BGMusic", steady("menu_music", 2.0f, 0.5f), true);
    // Set after source() has already started the clip, so the step below is needed before the
    // voice counts as music.
    music.music = true;
    music.loop = true;
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f);
    AudioSystem& audio = AudioSystem::of(world);
    // The first argument is the effects volume, the second the music volume.
    audio.setChannelVolumes(1.0f, 0.4f);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f) << "not before the end of the frame";
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.5f * 0.4f);

    audio.setChannelVolumes(0.25f, 0.0f);
    AudioSource& effect = source("Rifle", nullptr);
    run(1);
    effect.PlayOneShot(steady("rifle_shot", 0.5f, 0.4f), 1.0f);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.4f * 0.25f) << "the music is silent, the shot at the effects volume";
    // The music went on running at volume 0, so raising it brings the sound back without a new
    // Play(); the shot, half a second long, is still there to add its 0.4.
    audio.setChannelVolumes(1.0f, 1.0f);
    run(1);
    EXPECT_FLOAT_EQ(mixed(1)[0], 0.4f + 0.5f);
}

// Finite values are held to the nearer end: 3 becomes 1 and -1 becomes 0. NaN and infinity both
// become 0, so infinity is treated as unusable rather than as very loud. The stored values can be
// read back without a step.
TEST_F(AudioSourceTest, ChannelVolumesOutsideZeroToOneAreHeldInside) {
    AudioSystem& audio = AudioSystem::of(world);
    audio.setChannelVolumes(3.0f, -1.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(false), 1.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(true), 0.0f);
    audio.setChannelVolumes(std::nanf(""), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(audio.channelVolume(false), 0.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(true), 0.0f);
}

} // namespace
} // namespace vellorin
