// Registration of the weapon kit's components; safe to call more than once.
#include "engine/kit/WeaponKitTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/kit/GunHanddle.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/TouchArea.h"

namespace vellorin {

void registerWeaponKitTypes(TypeRegistry& registry) {
    registry.add<Gun>("Gun");
    registry.add<GunHanddle>("GunHanddle");
    registry.add<FPSInputController>("FPSInputController");
    registry.add<PlayerMotor>("PlayerMotor");
    registry.add<TouchArea>("TouchArea");
}

} // namespace vellorin
