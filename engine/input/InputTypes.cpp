/*
 * Adds no component types: the registry passed in is left untouched.
 */
#include "engine/input/InputTypes.h"

#include "engine/base/TypeRegistry.h"

namespace vellorin {

void registerInputTypes(TypeRegistry&) {}

} // namespace vellorin
