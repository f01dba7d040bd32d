// A screen-space overlay that holds canvas elements (its descendants). Canvases are drawn after the cameras,
// lower sortingOrder first. With scaleWithScreenSize the canvas is laid out at its reference resolution and
// scaled to the screen, by width (matchWidthOrHeight 0), by height (1) or a blend between; otherwise one canvas
// unit is scaleFactor pixels. A canvas inside another canvas is laid out as a plain element of the outer one.
// A canvas that names a worldCamera belongs to that camera's picture instead: it is shown only in frames the
// camera is drawn on demand, over the immediate GUI (the HUD over the rifle's sight).
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/Screen.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class Camera;

class Canvas : public Component {
public:
    static void describe(Describe<Canvas>& d);

    int sortingOrder = 0;
    bool scaleWithScreenSize = false;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f; // 0..1
    float scaleFactor = 1.0f;        // pixels per canvas unit without scaleWithScreenSize
    Ref<Camera> worldCamera;         // none: drawn after the cameras, under the GUI

    // Pixels per canvas unit on this screen; never zero or negative.
    float pixelScale(const Screen& screen) const;

    void Awake() override;
};

} // namespace vellorin
