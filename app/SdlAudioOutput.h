// The sound card, through SDL2: its thread pulls the engine's mixer (stereo, 32-bit float at the mixer's rate),
// so playback runs at the device's pace. Without a usable device the game stays on the silent backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace vellorin {

class AudioSystem;

class SdlAudioOutput : public AudioBackend {
public:
    // Null with `error` set when there is no audio device to open.
    static std::unique_ptr<SdlAudioOutput> open(AudioSystem& system, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool pullsSamples() const override { return true; }
    // The mixer already plays what starts; the device needs no word of it.
    void started(const PlayRecord&) override {}

    // Silence while the window is away, and carry on where it was after.
    void setPaused(bool paused);

private:
    explicit SdlAudioOutput(AudioSystem& system) : system_(system) {}
    static void pull(void* self, std::uint8_t* stream, int bytes);

    AudioSystem& system_;
    std::uint32_t device_ = 0;
};

} // namespace vellorin
