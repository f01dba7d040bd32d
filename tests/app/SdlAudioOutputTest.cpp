// The sound card backend, through SDL's file-writing audio driver: its thread pulls the engine's mixer, so what
// plays ends up in the output, for as long as the sound lasts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/SdlAudioOutput.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

class SdlAudioOutputTest : public ::testing::Test {
protected:
    // The variables must be set before a test opens the output, because SDL picks its driver when
    // audio starts. Pause and volume are static, so they are reset here in case another test in
    // the process changed them.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1); // write as fast as the mixer fills, not in real time
        registerAudioTypes(TypeRegistry::global());
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
        world.createObject("Ears").addComponent<AudioListener>();
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        fs::remove(file);
    }

    // The file is read as bare float samples with no header. The division drops a trailing partial
    // sample, and memcpy avoids reading floats through a pointer to char.
    std::vector<float> written() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    // The process id keeps test processes running at the same time from writing to one file.
    const fs::path file = fs::temp_directory_path() / ("vellorin-sound-" + std::to_string(::getpid()) + ".raw");
    World world;
};

TEST_F(SdlAudioOutputTest, TheDeviceThreadPlaysWhatTheMixerHolds) {
    std::string error;
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open(AudioSystem::of(world), error);
    if (!output) GTEST_SKIP() << error;
    AudioSystem& audio = AudioSystem::of(world);
    audio.setBackend(std::move(output));
    EXPECT_TRUE(audio.backend().pullsSamples());
    constexpr float seconds = 0.25f;
    AudioSource& source = world.createObject("Speaker").addComponent<AudioSource>();
    // A constant level of 0.5 makes the clip easy to tell from silence: while it plays, no sample
    // of it passes through zero.
    source.clip = std::make_shared<const AudioClip>("hum", AudioMixer::sampleRate, 1,
                                                    std::vector<float>(static_cast<std::size_t>(seconds * AudioMixer::sampleRate), 0.5f));
    source.Play();
    world.step(1.0f / 60.0f);
    // The device thread does the work while this one sleeps, and 600 ms leaves room beyond the 250
    // ms clip.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    audio.setBackend(nullptr); // closes the device, which finishes the file

    const std::vector<float> samples = written();
    // Stereo output holds two samples per frame, hence the factor 2.
    ASSERT_GT(samples.size(), static_cast<std::size_t>(seconds * AudioMixer::sampleRate * 2)) << "the device ran";
    std::size_t sounding = 0;
    float loudest = 0.0f;
    for (float s : samples) {
        // The comparison adds 0 or 1, so this counts samples above the silence threshold, each
        // channel separately.
        sounding += std::abs(s) > 0.05f;
        loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_GT(loudest, 0.2f);
    EXPECT_LE(loudest, 1.0f);
    // Were the rate 48000, a full clip would give 24000 sounding samples, which is 12000 frames or
    // 0.25 s. Sound cut short or played twice would miss the 0.03 s tolerance.
    const double heard = static_cast<double>(sounding) / 2.0 / AudioMixer::sampleRate; // stereo frames
    EXPECT_NEAR(heard, seconds, 0.03) << "the sound lasted as long as its clip";
}

} // namespace
} // namespace vellorin
