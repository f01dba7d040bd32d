// One line per game component type; registering twice is harmless.
#include "core/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/HealthHandler.h"
#include "core/ImpEnemyTasks.h"
#include "core/OnscreenBlood.h"
#include "core/PlayerHideOutEffects.h"
#include "core/SpecificGameOverCondition.h"
#include "core/startDecreasingHealth.h"

namespace vellorin {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<GameController>("GameController");
    registry.add<HealthHandler>("HealthHandler");
    registry.add<ImpEnemyTasks>("ImpEnemyTasks");
    registry.add<OnscreenBlood>("OnscreenBlood");
    registry.add<PlayerHideOutEffects>("PlayerHideOutEffects");
    registry.add<SpecificGameOverCondition>("SpecificGameOverCondition");
    registry.add<startDecreasingHealth>("startDecreasingHealth");
    registry.add<adsManager>("adsManager");
}

} // namespace vellorin
