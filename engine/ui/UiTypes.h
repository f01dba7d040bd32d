// The UI folder's component types for the engine's registration list.
#pragma once

namespace vellorin {

class TypeRegistry;

// Canvas, RectTransform, Text, Image, Button, Slider.
void registerUiTypes(TypeRegistry& registry);

} // namespace vellorin
