// Clip construction, file loading by extension and the procedural sound generator.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "engine/base/Random.h"

namespace vellorin {

// Builds sound clips from ready samples, from a recipe or from a file. A recipe is first brought
// into range; then each sample is a wave or noise value shaped by an envelope, and a last pass
// sets the level. Loading reads the whole file into memory and picks the decoder by extension. A
// file that cannot be opened or has an unknown extension gives a null clip and a message, while
// the constructor throws on a format it does not accept.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), data_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("a clip has one or two channels");
    if (sampleRate_ <= 0) throw std::invalid_argument("a clip's sample rate must be positive");
    // The channel test has to come first, as this divides by the count. Three samples in two
    // channels would end in half a frame and are refused.
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("a clip's samples must fill whole frames");
    frames_ = static_cast<std::int64_t>(data_.size()) / channels_;
}

namespace {

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Keeps every recipe value in a range that makes a sound, so bad content can never produce NaN.
SoundRecipe sanitized(SoundRecipe r) {
    const SoundRecipe defaults;
    r.sampleRate = std::clamp(r.sampleRate, 8000, 192000);
    r.seconds = std::clamp(finiteOr(r.seconds, defaults.seconds), 0.0f, 60.0f);
    // Shortened before attack and release are limited to r.seconds below, so that they fit the
    // click's real length.
    if (r.kind == SoundKind::Click) r.seconds = std::min(r.seconds, 0.05f);
    r.volume = std::clamp(finiteOr(r.volume, defaults.volume), 0.0f, 1.0f);
    // Half the sample rate is the highest frequency the samples can carry, so the rate must be
    // clamped before this.
    const float nyquist = static_cast<float>(r.sampleRate) / 2.0f;
    r.frequency = std::clamp(finiteOr(r.frequency, defaults.frequency), 1.0f, nyquist);
    // Zero, a negative value or NaN fails the test and takes the start frequency, which means no
    // sweep.
    r.endFrequency = r.endFrequency > 0.0f ? std::clamp(finiteOr(r.endFrequency, 0.0f), 1.0f, nyquist) : r.frequency;
    r.wobbleRate = std::clamp(finiteOr(r.wobbleRate, 0.0f), 0.0f, nyquist);
    r.wobbleDepth = std::clamp(finiteOr(r.wobbleDepth, 0.0f), 0.0f, 1.0f);
    r.lowPass = std::clamp(finiteOr(r.lowPass, 0.0f), 0.0f, nyquist);
    r.attack = std::clamp(finiteOr(r.attack, defaults.attack), 0.0f, r.seconds);
    r.decay = std::max(finiteOr(r.decay, 0.0f), 0.0f);
    if (r.kind == SoundKind::Click && r.decay == 0.0f) r.decay = 0.004f;
    r.release = std::clamp(finiteOr(r.release, defaults.release), 0.0f, r.seconds);
    return r;
}

// Phase counts whole cycles, so just its fraction matters: 2.25 reads as 0.25, where the sine is
// at 1, the saw at -0.5 and the triangle at 0.
float waveAt(Waveform wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
    case Waveform::Triangle: return static_cast<float>(4.0 * std::abs(p - 0.5) - 1.0);
    case Waveform::Sine: break;
    }
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
}

// `end` is the time of the last sample, which the release brings down to silence.
float envelope(const SoundRecipe& r, double t, double end) {
    float level = 1.0f;
    // With an attack of zero t is never below it, so the division is not reached. After the attack
    // the level falls to about 37% in every r.decay seconds; a decay of zero holds it at 1.
    if (t < r.attack) level = static_cast<float>(t / r.attack);
    else if (r.decay > 0.0f) level = static_cast<float>(std::exp(-(t - r.attack) / r.decay));
    const double left = end - t;
    if (left < r.release) level *= static_cast<float>(std::max(left, 0.0) / r.release);
    return level;
}

} // namespace

AudioClipPtr AudioClip::generate(std::string name, const SoundRecipe& recipe) {
    const SoundRecipe r = sanitized(recipe);
    const double rate = r.sampleRate;
    // Half a second at 8000 Hz gives 4000 samples; a length of zero still gives one, so the clip
    // is never empty.
    const auto frames = std::max<std::int64_t>(1, std::llround(r.seconds * rate));
    std::vector<float> out(static_cast<std::size_t>(frames));
    Random noise(r.seed);
    // The share of the gap to the next noise value that the filter closes per sample. A lower
    // cut-off makes it smaller and the noise duller; 1 passes the noise unchanged.
    const double smoothing = r.lowPass > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * r.lowPass / rate) : 1.0;
    const double end = static_cast<double>(frames - 1) / rate;
    double phase = 0.0;
    double filtered = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        float s = 0.0f;
        if (r.kind == SoundKind::Noise) {
            filtered += smoothing * (noise.range(-1.0f, 1.0f) - filtered);
            s = static_cast<float>(filtered);
        } else {
            // The frequency moves in a straight line from start to end over the clip; the tiny
            // minimum avoids dividing by a length of zero.
            const double sweep = r.frequency + (r.endFrequency - r.frequency) * (t / std::max(r.seconds, 1e-6f));
            const double wobble = 1.0 + r.wobbleDepth * std::sin(2.0 * std::numbers::pi * r.wobbleRate * t);
            s = waveAt(r.kind == SoundKind::Click ? Waveform::Sine : r.wave, phase);
            // Phase is added up step by step rather than computed from t, so a changing frequency
            // bends the wave without jumps. At a steady 100 Hz and 8000 samples a second, each
            // step is 0.0125 cycles.
            phase += sweep * wobble / rate;
        }
        out[static_cast<std::size_t>(i)] = envelope(r, t, end) * s;
    }
    // Filtered noise loses level with its highs; scaling to the peak keeps `volume` meaning the same for every kind.
    float peak = 1.0f;
    if (r.kind == SoundKind::Noise) {
        peak = 0.0f;
        for (float sample : out) peak = std::max(peak, std::abs(sample));
    }
    // A peak of 0.25 with volume 0.5 gives a gain of 2. Noise that is silent throughout, such as a
    // single sample that the release brings to zero, gets gain 0 instead of a division by zero.
    const float gain = peak > 0.0f ? r.volume / peak : 0.0f;
    for (float& sample : out) sample *= gain;
    return std::make_shared<const AudioClip>(std::move(name), r.sampleRate, 1, std::move(out));
}

AudioClip::Result AudioClip::load(const std::filesystem::path& file, std::string name) {
    const std::string origin = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, origin + ": cannot be opened (" + std::strerror(errno) + ")"};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {nullptr, origin + ": cannot be read"};
    if (name.empty()) name = file.stem().string();
    std::string extension = file.extension().string();
    // Lowered so that ".WAV" is read like ".wav"; the unsigned parameter keeps negative values
    // away from tolower.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return fromWav(std::move(name), bytes, origin);
    if (extension == ".ogg") return fromOgg(std::move(name), bytes, origin);
    if (extension == ".json")
        return fromRecipe(std::move(name), {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, origin);
    return {nullptr, origin + ": not a sound file this game reads (.wav, .ogg or a .json recipe)"};
}

} // namespace vellorin
