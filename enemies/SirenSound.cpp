// One start is requested, not one per frame: repeated requests would only enable the same source again.
#include "enemies/SirenSound.h"

#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void SirenSound::describe(Describe<SirenSound>& d) {
    d.field<&SirenSound::siren>("siren").op<&SirenSound::SirenStart>("SirenStart");
}

void SirenSound::Update() {
    if (requested_ || !FPSInputController::firstFire) return;
    // This return leaves `requested_` false, so switching the sound on later can still start the
    // siren.
    if (!world().hasPrefs() || !soundOn(world().prefs())) return;
    requested_ = true;
    invoke("SirenStart", delaySeconds);
}

// The source is enabled and the object's removal is timed in the same call: a 4 s clip gives 2 × 4
// = 8 s. Without a clip the length counts as 0, so the removal is asked for with no delay.
void SirenSound::SirenStart() {
    auto* source = getComponent<AudioSource>();
    if (source) source->setEnabled(true);
    else Log::warning("SirenSound on \"" + gameObject().name() + "\": no AudioSource to sound the siren");
    if (!siren) Log::warning("SirenSound on \"" + gameObject().name() + "\": field \"siren\" is not set");
    const float length = siren ? siren->length() : 0.0f;
    gameObject().destroy(plays * length);
}

} // namespace vellorin
