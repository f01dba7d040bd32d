// Registers the bullet kit's component types under the names scenes use for them.
#include "engine/kit/BulletKitTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/HitReceiver.h"
#include "engine/kit/RagdollHealth.h"

namespace vellorin {

void registerBulletKitTypes(TypeRegistry& registry) {
    registry.add<FlyingBullet>("FlyingBullet");
    registry.add<HitReceiver>("HitReceiver");
    registry.add<RagdollHealth>("RagdollHealth");
}

} // namespace vellorin
