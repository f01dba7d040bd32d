/*
 * Gives the kit's components one shared state object, created on first use.
 */
#include "engine/kit/KitState.h"

namespace vellorin {

KitState& KitState::current() {
    static KitState state;
    return state;
}

} // namespace vellorin
