// An alarm siren that goes off about a second after the first shot, plays twice and then leaves with its
// object. With sound off it never starts and the object stays.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class SirenSound : public Component {
public:
    static void describe(Describe<SirenSound>& d);

    AudioClipPtr siren; // the same clip as the object's audio source plays

    static constexpr float delaySeconds = 1.0f;
    static constexpr int plays = 2;

    void Update() override;
    void SirenStart();

private:
    bool requested_ = false;
};

} // namespace vellorin
