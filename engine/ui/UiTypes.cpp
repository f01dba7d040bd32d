/*
 * Enters the UI component types in the caller's registry, each under a string that matches its
 * class name but is written separately, so a class rename must be repeated here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vellorin {

void registerUiTypes(TypeRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
}

} // namespace vellorin
