// One line per game component type; registering twice is harmless.
#include "core/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/OnscreenBlood.h"

namespace vellorin {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<GameController>("GameController");
    registry.add<OnscreenBlood>("OnscreenBlood");
    registry.add<adsManager>("adsManager");
}

} // namespace vellorin
