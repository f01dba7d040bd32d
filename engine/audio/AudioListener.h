// The ears of the scene, usually on the main camera. Sounds are heard through the first enabled listener;
// with none enabled they play on in silence. `pause` and `volume` are the whole game's audio switches:
// while paused no sound moves on or is heard, and sounds started meanwhile wait for the pause to lift.
#pragma once

#include <atomic>

#include "engine/base/Component.h"

namespace vellorin {

class AudioListener : public Component {
public:
    static void describe(Describe<AudioListener>& d);

    static inline std::atomic<bool> pause{false};
    static inline std::atomic<float> volume{1.0f}; // 0..1, over every sound

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vellorin
