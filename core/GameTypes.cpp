// One line per game component type, grouped by folder; registering twice is harmless.
#include "core/GameTypes.h"

#include "ads/CallTestAds.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/HealthHandler.h"
#include "core/ImpEnemyTasks.h"
#include "core/OnscreenBlood.h"
#include "core/PlayerHideOutEffects.h"
#include "core/SpecificGameOverCondition.h"
#include "core/startDecreasingHealth.h"
#include "engine/base/TypeRegistry.h"
#include "sniper/BulletDamage.h"
#include "sniper/Hit_Body.h"
#include "sniper/RocketHitDetection.h"

namespace vellorin {

// The template argument picks the C++ class and the string is the name scene files use for it. The
// compiler does not check that the two agree, so a class can be renamed freely as long as its
// string stays as the scenes spell it.
void registerGameTypes(TypeRegistry& registry) {
    registry.add<GameController>("GameController");
    registry.add<HealthHandler>("HealthHandler");
    registry.add<ImpEnemyTasks>("ImpEnemyTasks");
    registry.add<OnscreenBlood>("OnscreenBlood");
    registry.add<PlayerHideOutEffects>("PlayerHideOutEffects");
    registry.add<SpecificGameOverCondition>("SpecificGameOverCondition");
    registry.add<startDecreasingHealth>("startDecreasingHealth");

    registry.add<Hit_Body>("Hit_Body");
    registry.add<BulletDamage>("BulletDamage");
    registry.add<RocketHitDetection>("RocketHitDetection");

    // A new component type needs its own line in its folder's group before a scene can name it.
    registry.add<adsManager>("adsManager");
    registry.add<CallTestAds>("CallTestAds");
}

} // namespace vellorin
