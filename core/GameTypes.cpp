// One line per game component type; registering twice is harmless.
#include "core/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "core/OnscreenBlood.h"

namespace vellorin {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<OnscreenBlood>("OnscreenBlood");
}

} // namespace vellorin
