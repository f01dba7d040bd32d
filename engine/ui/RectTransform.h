// Where a canvas element sits inside its parent's rectangle. The object's Transform still owns its scale:
// localScale x and y scale the element and its children about the pivot (a health bar's width is its
// horizontal scale), so game code and layout read the same number. Position and rotation of the Transform
// play no part in canvas layout.
//
// Units are canvas units, y up: the parent rectangle's corners are at anchorMin and anchorMax (fractions of
// it); sizeDelta is how much larger than that span the element is; anchoredPosition moves the pivot away from
// the anchors' point of the same fraction. An element without a RectTransform lays out as a default one.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class RectTransform : public Component {
public:
    static void describe(Describe<RectTransform>& d);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    const glm::vec3& localScale() const;
    void setLocalScale(const glm::vec3& scale);
};

} // namespace vellorin
