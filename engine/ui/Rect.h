// An axis-aligned rectangle: x, y of its corner, width and height. The immediate GUI and the draw lists use
// pixels with the origin top left; touch zones compared with raw touches use the screen's bottom-left origin.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/FieldCodec.h"

namespace vellorin {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges at the minimum are inside, edges at the maximum are not.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool Contains(float px, float py) const { return Contains(glm::vec2(px, py)); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

template <>
struct FieldCodec<Rect> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, Rect& out, FieldContext& ctx);
    static void encode(const Rect& in, nlohmann::json& out);
};

} // namespace vellorin
