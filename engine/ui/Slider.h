// A canvas slider: a value between minValue and maxValue (whole numbers only, if asked) that a finger or the
// mouse sets by pressing and dragging along the slider's rectangle. Every change of the value, by touch or by
// setValue, fires onValueChanged with the new value. The fill and handle objects, if set, are stretched and
// moved to show the value.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vellorin {

class GameObject;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void describe(Describe<Slider>& d);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    UiEvent onValueChanged;

    float value() const { return value_; }
    void setValue(float value) { set(value, true); }
    void SetValueWithoutNotify(float value) { set(value, false); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void Start() override;
    void pointerDown(glm::vec2 point, const Rect& screenRect) override;
    void pointerDrag(glm::vec2 point, const Rect& screenRect) override;

private:
    float limited(float value) const;
    void set(float value, bool notify);
    void follow(glm::vec2 point, const Rect& screenRect);
    void updateVisuals();

    float value_ = 0.0f;
};

template <>
struct FieldCodec<Slider::Direction> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, Slider::Direction& out, FieldContext& ctx);
    static void encode(const Slider::Direction& in, nlohmann::json& out);
};

} // namespace vellorin
