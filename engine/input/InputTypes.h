// The input folder's entry in the engine's list of component types.
#pragma once

namespace vellorin {

class TypeRegistry;

// Input is reached through services (Input, InputScript, InputRecorder), none of them a scene component,
// so there is nothing to add yet; the call keeps every engine folder in the one registration list.
void registerInputTypes(TypeRegistry& registry);

} // namespace vellorin
