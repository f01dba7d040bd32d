// Registers the navigation components by the names scenes use.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerNavTypes(TypeRegistry& registry);

} // namespace vellorin
