// The mixer on its own: summing, gains, resampling, ends and loops, the whole-output switches, and a
// device thread pulling while the game thread starts and stops voices.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace vellorin {
namespace {

// By default the clip is mono at the mixer's own rate, so one clip sample corresponds to one
// output frame and expected values can be written down directly. Pass another rate to bring in
// interpolation.
AudioClipPtr clipOf(std::vector<float> samples, int rate = AudioMixer::sampleRate, int channels = 1) {
    return std::make_shared<const AudioClip>("test", rate, channels, std::move(samples));
}

// The output is interleaved left and right, two floats per frame. It is filled with 99 beforehand
// so that a sample mix() fails to write shows up as a wrong value instead of passing for silence.
// Each call also moves the playing voices on by that many frames.
std::vector<float> mixed(AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// A mono sample goes to both sides, multiplied by that side's gain. In frame 0 the left is 0.1 × 1
// + 0.4 × 0.5 = 0.3 and the right 0.1 × 0.5 + 0.4 × 1 = 0.45. The first voice runs out after three
// frames, so frame 3 holds the second alone, and frame 4 is silence, written as zeros.
TEST(AudioMixer, VoicesSumWithTheirGains) {
    AudioMixer mixer;
    mixer.start(clipOf({0.1f, 0.2f, 0.3f}), {.left = 1.0f, .right = 0.5f});
    mixer.start(clipOf({0.4f, -0.4f, 0.0f, 0.5f}), {.left = 0.5f, .right = 1.0f});
    const std::vector<float> out = mixed(mixer, 5);
    const std::vector<float> expected{0.1f + 0.2f, 0.05f + 0.4f, 0.2f - 0.2f, 0.1f - 0.4f, 0.3f, 0.15f,
                                      0.25f,       0.5f,         0.0f,        0.0f};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
}

TEST(AudioMixer, StereoClipsKeepTheirChannelsAndOtherRatesAreInterpolated) {
    AudioMixer mixer;
    mixer.start(clipOf({0.2f, -0.2f, 0.4f, -0.4f}, AudioMixer::sampleRate, 2), {});
    std::vector<float> out = mixed(mixer, 2);
    EXPECT_EQ(out, (std::vector<float>{0.2f, -0.2f, 0.4f, -0.4f}));

    // At half the output rate a voice advances half a clip sample per frame. Frame 1 reads
    // position 0.5, midway between 0 and 0.4. Frame 5 reads position 2.5, which has no following
    // sample, so the last one is held at 0.8.
    AudioMixer half;
    half.start(clipOf({0.0f, 0.4f, 0.8f}, AudioMixer::sampleRate / 2), {});
    out = mixed(half, 6);
    const std::vector<float> between{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f};
    for (std::size_t i = 0; i < between.size(); ++i)
        EXPECT_NEAR(out[2 * i], between[i], 1e-6f) << "half rate: every other sample lies between two, frame " << i;
    EXPECT_FALSE(half.playing(1)) << "three samples at half rate last six output frames";

    AudioMixer fast;
    // Two clip samples per frame: frame 0 reads sample 0, frame 1 reads sample 2, and frame 2 is
    // past the end. Indices 2 and 4 of the output are the left sides of frames 1 and 2.
    const VoiceId v = fast.start(clipOf({0.0f, 0.1f, 0.2f, 0.3f}), {.pitch = 2.0f});
    out = mixed(fast, 3);
    EXPECT_FLOAT_EQ(out[2], 0.2f);
    EXPECT_FLOAT_EQ(out[4], 0.0f) << "pitch 2 runs through the clip twice as fast";
    EXPECT_FALSE(fast.playing(v));
}

TEST(AudioMixer, OneShotEndsAndLoopWraps) {
    AudioMixer mixer;
    const VoiceId once = mixer.start(clipOf({0.1f, 0.1f, 0.1f}), {});
    const VoiceId looped = mixer.start(clipOf({0.2f, 0.3f}), {.loop = true});
    // Called for its effect on time; the samples are not needed.
    mixed(mixer, 3);
    EXPECT_FALSE(mixer.playing(once)) << "ended exactly at its last sample";
    EXPECT_TRUE(mixer.playing(looped));
    EXPECT_FLOAT_EQ(mixer.position(looped), 1.0f / AudioMixer::sampleRate) << "three frames into a two-frame loop";
    const std::vector<float> out = mixed(mixer, 3);
    // The loop resumes at its second sample, so three frames give 0.3, 0.2, 0.3, doubled for the
    // two ears.
    EXPECT_EQ(out, (std::vector<float>{0.3f, 0.3f, 0.2f, 0.2f, 0.3f, 0.3f}));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // The ended one-shot was already left out of the count above; collecting must not take the
    // running loop along with it.
    mixer.collect();
    EXPECT_EQ(mixer.voiceCount(), 1u);

    // The last mix brought the loop back to its start (1 + 3 = 4 frames, a multiple of 2). 88201
    // is odd, so advancing must land on the second sample again.
    mixer.advance(2 * 44100 + 1);
    EXPECT_TRUE(mixer.playing(looped));
    EXPECT_FLOAT_EQ(mixer.position(looped), 1.0f / AudioMixer::sampleRate) << "advancing wraps like mixing";
}

TEST(AudioMixer, LongClipsComeOutWholeAcrossBuffersAndLoops) {
    std::vector<float> ramp(1000);
    // The values rise in equal steps up to 0.4995 and none repeats within the clip, so a sample
    // skipped or doubled at a seam is noticed.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
    AudioMixer mixer;
    mixer.start(clipOf(ramp), {.loop = true});
    AudioMixer slow;
    slow.start(clipOf(ramp, AudioMixer::sampleRate / 2), {.right = 0.0f, .loop = true});
    // Four buffers of 700 make 2800 frames. The full-rate loop wraps at frames 1000 and 2000, and
    // the half-rate one at 2000, inside a buffer and not at its edge; the buffer seams at 700,
    // 1400 and 2100 fall inside the clip.
    for (int buffer = 0; buffer < 4; ++buffer) {
        const std::vector<float> out = mixed(mixer, 700);
        const std::vector<float> halved = mixed(slow, 700);
        for (int i = 0; i < 700; ++i) {
            const int frame = buffer * 700 + i;
            ASSERT_EQ(out[2 * i], ramp[frame % 1000]) << "frame " << frame;
            // Half rate: on even frames a clip sample, on odd ones halfway to the next (the first, across the loop).
            const int at = frame / 2 % 1000;
            const float next = ramp[(at + 1) % 1000];
            // At frame 1999 the half-rate voice is between the last sample, 0.4995, and the first,
            // 0, so 0.24975 is expected: interpolation has to reach across the loop.
            const float expected = frame % 2 ? (ramp[at] + next) / 2.0f : ramp[at];
            ASSERT_NEAR(halved[2 * i], expected, 1e-6f) << "frame " << frame;
            ASSERT_EQ(halved[2 * i + 1], 0.0f);
        }
    }
}

// Separates the switches that are easily confused: pausing the mixer stops time and sound, making
// it inaudible stops sound while positions move on, and pausing one voice silences that voice
// without ending it. A stopped voice reports position 0.
TEST(AudioMixer, PauseFreezesAndSilencesInaudibleRunsOnSilently) {
    AudioMixer mixer;
    const VoiceId v = mixer.start(clipOf(std::vector<float>(100, 0.5f)), {});
    mixer.setPaused(true);
    EXPECT_EQ(mixed(mixer, 10), std::vector<float>(20, 0.0f));
    mixer.advance(10);
    EXPECT_FLOAT_EQ(mixer.position(v), 0.0f) << "paused: neither mixing nor advancing moves on";

    mixer.setPaused(false);
    mixer.setAudible(false);
    EXPECT_EQ(mixed(mixer, 10), std::vector<float>(20, 0.0f));
    EXPECT_FLOAT_EQ(mixer.position(v), 10.0f / AudioMixer::sampleRate) << "unheard, but time goes on";

    mixer.setAudible(true);
    // The master volume multiplies the mix: 0.5 × 0.5 = 0.25.
    mixer.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.25f);

    mixer.setVoicePaused(v, true);
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.0f);
    EXPECT_TRUE(mixer.playing(v)) << "a paused voice still plays on resume";
    mixer.stop(v);
    EXPECT_FALSE(mixer.playing(v));
    EXPECT_FLOAT_EQ(mixer.position(v), 0.0f);
}

// Four voices of 0.6 add up to 2.4, which is held at 1. The limit applies to the sum, as no single
// voice exceeds it.
TEST(AudioMixer, LoudPileUpsClipAtFullScale) {
    AudioMixer mixer;
    for (int i = 0; i < 4; ++i) mixer.start(clipOf({0.6f, -0.6f}), {});
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{1.0f, 1.0f, -1.0f, -1.0f}));
}

TEST(AudioMixer, TooManyVoicesReplaceTheOldest) {
    AudioMixer mixer;
    const AudioClipPtr clip = clipOf(std::vector<float>(10, 0.0f));
    std::vector<VoiceId> voices;
    // Two starts more than there is room for, so the two oldest voices give way. Nothing is mixed
    // in between, so no voice can have ended on its own.
    for (std::size_t i = 0; i < AudioMixer::maxVoices + 2; ++i) voices.push_back(mixer.start(clip, {}));
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::maxVoices);
    EXPECT_FALSE(mixer.playing(voices[0]));
    EXPECT_FALSE(mixer.playing(voices[1]));
    EXPECT_TRUE(mixer.playing(voices[2]));
    EXPECT_TRUE(mixer.playing(voices.back()));
    // Id 0 is the answer when there is no clip to play.
    EXPECT_EQ(mixer.start(nullptr, {}), 0u);
}

TEST(AudioMixer, DeviceThreadMixesWhileTheGameStartsStopsAndCollects) {
    AudioMixer mixer;
    std::atomic<bool> running{true};
    std::atomic<int> buffers{0};
    // The device thread just records a bad sample here; the expectation runs on the main thread
    // after the join.
    std::atomic<bool> outOfRange{false};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (running.load()) {
            mixer.mix(out.data(), 256);
            // Written as a negated range so that a NaN, for which both comparisons are false, also
            // counts as out of range.
            for (float s : out)
                if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
            ++buffers;
            // A device asks for the next buffer only after playing this one.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    for (int round = 0; round < 2000; ++round) {
        // Each clip is owned by its voice alone: a clip freed while the device reads it would be caught here.
        const VoiceId v = mixer.start(clipOf(std::vector<float>(64 + round % 200, 0.01f)), {.loop = round % 3 == 0});
        if (round % 2) mixer.stop(v);
        // In odd multiples of 5, such as round 5, the voice has just been stopped, so configure()
        // must also cope with an id that no longer plays.
        if (round % 5 == 0) mixer.configure(v, {.left = 0.5f, .right = 0.5f, .pitch = 1.5f});
        mixer.collect();
    }
    while (buffers.load() < 10) std::this_thread::yield();
    // Must come before the join, or the device loop would not end. The join in turn has to come
    // before the mixer and the atomics it uses go out of scope.
    running = false;
    device.join();
    EXPECT_FALSE(outOfRange.load());
    mixer.collect();
    EXPECT_LE(mixer.voiceCount(), AudioMixer::maxVoices);
}

} // namespace
} // namespace vellorin
