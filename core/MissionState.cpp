/*
 * Builds the one shared state on first use and resets it by assigning over it, so references into
 * it stay valid.
 */
#include "core/MissionState.h"

#include "ads/adsManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/kit/KitState.h"

namespace vellorin {

MissionState& MissionState::current() {
    static MissionState state;
    return state;
}

void MissionState::reset() {
    current() = MissionState{};
    KitState::current() = KitState{};
    adsManager::_instance = nullptr;
    adsManager::init_once = true;
    AudioListener::pause = false;
}

} // namespace vellorin
