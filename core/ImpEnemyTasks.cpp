/*
 * Detaches the object's transform from its parent once, in Start.
 */
#include "core/ImpEnemyTasks.h"

#include "engine/base/Transform.h"

namespace vellorin {

void ImpEnemyTasks::Start() { transform().detach(); }

} // namespace vellorin
