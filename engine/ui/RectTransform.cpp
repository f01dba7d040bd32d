/*
 * Lists the layout fields under their content names and passes scale straight through to the
 * object's Transform, so that no second copy of it is held here to fall out of step.
 */
#include "engine/ui/RectTransform.h"

#include "engine/base/Transform.h"

namespace vellorin {

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field<&RectTransform::anchorMin>("anchorMin")
        .field<&RectTransform::anchorMax>("anchorMax")
        .field<&RectTransform::pivot>("pivot")
        .field<&RectTransform::anchoredPosition>("anchoredPosition")
        .field<&RectTransform::sizeDelta>("sizeDelta");
}

const glm::vec3& RectTransform::localScale() const { return transform().localScale(); }

void RectTransform::setLocalScale(const glm::vec3& scale) { transform().setLocalScale(scale); }

} // namespace vellorin
