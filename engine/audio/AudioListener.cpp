// Listeners tell the audio system when they start and stop hearing.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/base/World.h"

namespace vellorin {

void AudioListener::describe(Describe<AudioListener>&) {}

void AudioListener::OnEnable() { AudioSystem::of(world()).addListener(*this); }

void AudioListener::OnDisable() {
    if (auto* system = world().service<AudioSystem>()) system->removeListener(*this);
}

} // namespace vellorin
