#include "app/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace vellorin {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(AudioSystem& system, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(system));
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024; // about 23 ms: short enough for shots, long enough not to starve
    wanted.callback = &SdlAudioOutput::pull;
    wanted.userdata = output.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to the device's format itself.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (output->device_ == 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_); // waits for the device thread to leave the mixer
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::pull(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    output->system_.mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace vellorin
