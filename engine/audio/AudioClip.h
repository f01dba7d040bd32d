// A sound held in memory: interleaved float samples (mono or stereo) at the rate it was made at.
// Clips are immutable once built and shared by handle, so a voice still playing keeps its clip alive.
// Built from WAV bytes (own reader), Ogg Vorbis bytes (stb_vorbis) or a procedural recipe, in code or as a
// small JSON file beside the recorded sounds. Scene fields name clips; the clip library resolves them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FieldCodec.h"

namespace vellorin {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What a procedural clip is made of.
enum class SoundKind {
    Tone,  // a periodic wave at `frequency`, optionally sweeping to `endFrequency` and wobbling (sirens)
    Noise, // a white-noise burst, optionally low-passed (shots, blasts, wind)
    Click, // a very short decaying tick (buttons, bolts); `seconds` is capped at 0.05
};

enum class Waveform { Sine, Square, Saw, Triangle };

// A recipe with usable defaults: `{.kind = SoundKind::Noise, .seconds = 0.3f, .decay = 0.06f}` is a gunshot.
struct SoundRecipe {
    SoundKind kind = SoundKind::Tone;
    float seconds = 0.5f;        // clip length
    float volume = 0.5f;         // peak amplitude, 0..1
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;    // Hz; for a click, the pitch of its ring
    float endFrequency = 0.0f;   // Hz reached at the end; 0 keeps `frequency`
    float wobbleRate = 0.0f;     // Hz of frequency wobble; 0 for none
    float wobbleDepth = 0.0f;    // wobble size as a fraction of the frequency, 0..1
    float lowPass = 0.0f;        // Hz cut-off of a one-pole filter on noise; 0 leaves it bright
    float attack = 0.002f;       // seconds to rise to full volume
    float decay = 0.0f;          // seconds for the level to fall to 1/e after the attack; 0 holds it
    float release = 0.005f;      // seconds of fade-out at the very end, so the clip ends without a pop
    int sampleRate = 44100;
    std::uint32_t seed = 1;      // noise is the same every run
};

class AudioClip {
public:
    // The outcome of building a clip from outside data: either a clip or a message naming where it came from.
    struct Result {
        AudioClipPtr clip;
        std::string error;
        explicit operator bool() const { return clip != nullptr; }
    };

    // Channels must be 1 or 2, the rate positive and the sample count a whole number of frames
    // (std::invalid_argument otherwise: the readers check their input before building one).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; } // Hz
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; } // samples per channel
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); } // seconds
    const std::vector<float>& data() const { return data_; }

    static AudioClipPtr generate(std::string name, const SoundRecipe& recipe);

    // `origin` names the source (usually the file path) in error messages.
    static Result fromWav(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin);
    static Result fromOgg(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin);
    // A JSON object whose keys are SoundRecipe fields: {"kind": "noise", "seconds": 0.3, "decay": 0.06}.
    static Result fromRecipe(std::string name, std::string_view json, std::string_view origin);
    // Reads a .wav, .ogg or .json (recipe) file; an empty name names the clip after the file's stem.
    static Result load(const std::filesystem::path& file, std::string name = {});

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::int64_t frames_;
    std::vector<float> data_;
};

// A clip field in a scene file is the clip's name (or null); the world's clip library finds it.
template <>
struct FieldCodec<AudioClipPtr> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, AudioClipPtr& out, FieldContext& ctx);
    static void encode(const AudioClipPtr& in, nlohmann::json& out);
};

} // namespace vellorin
