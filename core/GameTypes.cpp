// Registers every game component type under the name scenes use for it.
#include "core/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "sniper/BulletDamage.h"
#include "sniper/Hit_Body.h"
#include "sniper/RocketHitDetection.h"

namespace vellorin {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<Hit_Body>("Hit_Body");
    registry.add<BulletDamage>("BulletDamage");
    registry.add<RocketHitDetection>("RocketHitDetection");
}

} // namespace vellorin
