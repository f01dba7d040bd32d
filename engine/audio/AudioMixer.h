// Sums the playing voices into interleaved stereo float samples at 44100 Hz. The game thread starts, stops
// and adjusts voices; an output device may pull mix() from its own thread. One lock guards the voices and
// is held only for a buffer's worth of work; clips are released on the game thread (collect), never while mixing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"

namespace vellorin {

class AudioMixer {
public:
    static constexpr int sampleRate = 44100;
    // Past this many voices a new sound takes the place of the oldest one.
    static constexpr std::size_t maxVoices = 128;

    // Game thread. A null clip starts nothing and returns 0.
    VoiceId start(AudioClipPtr clip, const VoiceSettings& settings);
    void configure(VoiceId voice, const VoiceSettings& settings);
    void stop(VoiceId voice);
    void setVoicePaused(VoiceId voice, bool paused);
    // Started and neither ended nor stopped; a paused voice still counts.
    bool playing(VoiceId voice) const;
    // Seconds into the voice's clip; 0 once it is gone.
    float position(VoiceId voice) const;
    // Forgets ended and stopped voices, releasing their clips.
    void collect();
    std::size_t voiceCount() const;

    // Whole-output switches, from any thread. While paused nothing advances and the output is silent;
    // while inaudible (no listener) the voices run on in silence.
    void setPaused(bool paused) { paused_.store(paused); }
    bool paused() const { return paused_.load(); }
    void setAudible(bool audible) { audible_.store(audible); }
    void setMasterVolume(float volume) { master_.store(volume); }

    // Any thread: writes frames × 2 samples to `out` and moves every voice on by `frames`.
    void mix(float* out, int frames);
    // Any thread: moves every voice on as if `frames` had been mixed, producing nothing.
    void advance(std::int64_t frames);

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        double cursor = 0.0; // in the clip's own frames
        bool paused = false;
        bool done = false;
    };
    Voice* findLocked(VoiceId voice);
    const Voice* findLocked(VoiceId voice) const;
    static void mixVoice(Voice& voice, float* out, int frames, float master);
    static void advanceVoice(Voice& voice, std::int64_t frames);

    mutable std::mutex lock_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    std::atomic<bool> paused_{false};
    std::atomic<bool> audible_{true};
    std::atomic<float> master_{1.0f};
};

} // namespace vellorin
