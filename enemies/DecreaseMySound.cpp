#include "enemies/DecreaseMySound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void DecreaseMySound::Start() {
    if (!getComponent<AudioSource>())
        Log::warning("DecreaseMySound on \"" + gameObject().name() + "\": no AudioSource to fade");
}

// Each frame closes the frame time's share of the remaining gap (a share capped at the whole gap).
void DecreaseMySound::Update() {
    if (!FPSInputController::firstFire) return;
    if (auto* source = getComponent<AudioSource>()) {
        const float t = std::clamp(world().time().deltaTime, 0.0f, 1.0f);
        source->volume += (quietVolume - source->volume) * t;
    }
    if (leaving_) return;
    leaving_ = true;
    destroy(fadeSeconds);
}

} // namespace vellorin
