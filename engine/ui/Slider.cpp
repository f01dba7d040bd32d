/*
 * Turns touches and values set by code into one limited value, and shows it by moving the anchors
 * of the fill and the handle. A touch passes through follow and setNormalizedValue to set, which
 * stores the value, refreshes the visuals and then fires the event. Start limits the loaded value
 * and refreshes the visuals without firing. The range and direction are plain fields, so a change
 * to them shows only when the visuals are next refreshed.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/base/GameObject.h"
#include "engine/ui/EnumNames.h"
#include "engine/ui/RectTransform.h"

namespace vellorin {
namespace {

// In the order of Slider::Direction's values, as nothing else here ties a name to its value.
constexpr std::string_view directionNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

} // namespace

void Slider::describe(Describe<Slider>& d) {
    d.inherit<Selectable>()
        .field<&Slider::minValue>("minValue")
        .field<&Slider::maxValue>("maxValue")
        .field<&Slider::wholeNumbers>("wholeNumbers")
        .field<&Slider::value_>("value")
        .field<&Slider::direction>("direction")
        .field<&Slider::fillRect>("fillRect")
        .field<&Slider::handleRect>("handleRect")
        .field<&Slider::onValueChanged>("onValueChanged");
}

float Slider::limited(float value) const {
    // NaN or infinity gives back the current value, so set sees no change.
    if (!std::isfinite(value)) return value_;
    // minValue may be the larger of the two: with minValue 10 and maxValue 0, a value of 12
    // becomes 10.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value = glm::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::set(float value, bool notify) {
    const float next = limited(value);
    // Compared after limiting, so dragging on past the end, or within one whole-number step, does
    // not fire again.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.Invoke(gameObject(), "onValueChanged", value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // This holds for a falling range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return glm::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(glm::mix(minValue, maxValue, glm::clamp(t, 0.0f, 1.0f))); }

void Slider::Start() {
    value_ = limited(value_);
    updateVisuals();
}

void Slider::pointerDown(glm::vec2 point, const Rect& screenRect) {
    Selectable::pointerDown(point, screenRect);
    if (interactable) follow(point, screenRect);
}

void Slider::pointerDrag(glm::vec2 point, const Rect& screenRect) {
    // A slider disabled and enabled again under a finger has lost its press count, so the rest of
    // that drag is ignored.
    if (interactable && pressed()) follow(point, screenRect);
}

void Slider::follow(glm::vec2 point, const Rect& screenRect) {
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float start = vertical ? screenRect.y : screenRect.x;
    const float length = vertical ? screenRect.height : screenRect.width;
    const float along = length > 0.0f ? ((vertical ? point.y : point.x) - start) / length : 0.0f;
    // For RightToLeft at x 100 and width 200, a touch at x 150 lies 0.25 along and sets 0.75.
    // Touches outside give values beyond 0 to 1, which setNormalizedValue clamps.
    setNormalizedValue(reversed ? 1.0f - along : along);
}

void Slider::updateVisuals() {
    const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float t = normalizedValue();
    if (auto* fill = fillRect ? fillRect->getComponent<RectTransform>() : nullptr) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        // Only the slider's own axis shows the value; the other stays stretched over the parent.
        // With t 0.25 and RightToLeft the fill spans 0.75 to 1 and the handle sits at 0.75.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (auto* handle = handleRect ? handleRect->getComponent<RectTransform>() : nullptr) {
        handle->anchorMin = {0.0f, 0.0f};
        handle->anchorMax = {1.0f, 1.0f};
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
    }
}

const char* FieldCodec<Slider::Direction>::typeName() { return "a slider direction"; }
bool FieldCodec<Slider::Direction>::decode(const nlohmann::json& value, Slider::Direction& out, FieldContext& ctx) {
    return enum_names::decode(value, out, ctx, directionNames);
}
void FieldCodec<Slider::Direction>::encode(const Slider::Direction& in, nlohmann::json& out) {
    enum_names::encode(in, out, directionNames);
}

} // namespace vellorin
