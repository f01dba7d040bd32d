// Registers the audio components (AudioSource, AudioListener) by the names scenes use.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

} // namespace vellorin
