// Mixing cost: 32 voices for one second of output in device-sized buffers, beside a plain sum of the same
// samples (what the mixing can cost at least), and the headless per-frame advance.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using vellorin::AudioClip;
using vellorin::AudioMixer;
using vellorin::SoundKind;

constexpr int voices = 32;
constexpr int buffer = 512;

// A mix like a fire fight: half at the output rate, a quarter at half rate in stereo, a quarter pitched.
void startFireFight(AudioMixer& mixer) {
    const auto shot = AudioClip::generate("shot", {.kind = SoundKind::Noise, .seconds = 2.0f, .decay = 0.3f});
    const auto rotor = AudioClip::generate("rotor", {.seconds = 2.0f, .sampleRate = 22050});
    std::vector<float> stereo;
    for (float s : rotor->data()) stereo.insert(stereo.end(), {s, -s});
    const auto wide = std::make_shared<const AudioClip>("wide", 22050, 2, std::move(stereo));
    for (int i = 0; i < voices; ++i) {
        const bool pitched = i % 4 == 3;
        mixer.start(i % 4 == 2 ? wide : shot,
                    {.left = 0.3f, .right = 0.2f, .pitch = pitched ? 1.25f : 1.0f, .loop = true});
    }
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    AudioMixer mixer;
    startFireFight(mixer);
    std::vector<float> out(2 * buffer);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::sampleRate; done += buffer) mixer.mix(out.data(), buffer);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

// The floor: summing 32 mono sample streams into stereo with two gains, no resampling, ends or locking.
void BM_PlainSum32StreamsOneSecond(benchmark::State& state) {
    const auto shot = AudioClip::generate("shot", {.kind = SoundKind::Noise, .seconds = 2.0f, .decay = 0.3f});
    const float* samples = shot->data().data();
    std::vector<float> out(2 * buffer);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::sampleRate; done += buffer) {
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < voices; ++v)
                for (int i = 0; i < buffer; ++i) {
                    const float s = samples[(done + i + v) % 88200];
                    out[2 * i] += s * 0.3f;
                    out[2 * i + 1] += s * 0.2f;
                }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainSum32StreamsOneSecond)->Unit(benchmark::kMillisecond);

// What a headless frame costs the audio: moving 32 voices on by 1/60 s.
void BM_Advance32VoicesOneFrame(benchmark::State& state) {
    AudioMixer mixer;
    startFireFight(mixer);
    for (auto _ : state) mixer.advance(735);
}
BENCHMARK(BM_Advance32VoicesOneFrame);

} // namespace
