// A voice is one playing sound inside the mixer; game-side code holds only its id and its settings.
#pragma once

#include <cstdint>

namespace vellorin {

using VoiceId = std::uint32_t; // 0 is no voice

struct VoiceSettings {
    float left = 1.0f;  // gain into the left output, volume and placement included
    float right = 1.0f; // gain into the right output
    float pitch = 1.0f; // playback speed; must be positive
    bool loop = false;
};

} // namespace vellorin
