// The drawing components, registered by name for scene files, delayed calls and messages.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& registry);

} // namespace vellorin
