// Looks of the immediate GUI. A style gives a control its background picture and text colour when normal
// and while pressed (active), its font size and text alignment; a skin holds the styles of boxes, buttons and
// labels plus any number of custom styles a component picks by index. Both can be written in content:
//
//     "myskin": {"button": {"normal": {"background": "ui/btn", "textColor": [1, 1, 1, 1]}, "fontSize": 20},
//                "customStyles": [{"normal": {"background": "ui/next"}, "active": {"background": "ui/next_down"}}]}
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

struct GUIStyleState {
    TextureRef background; // none: no background is drawn
    glm::vec4 textColor{0.9f, 0.9f, 0.9f, 1.0f};
};

struct GUIStyle {
    static constexpr int defaultFontSize = 13; // pixels, used while fontSize is 0

    std::string name;
    GUIStyleState normal;
    GUIStyleState active;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;

    float pixelSize() const { return static_cast<float>(fontSize > 0 ? fontSize : defaultFontSize); }
};

struct GUISkin {
    GUISkin();

    GUIStyle box;
    GUIStyle button;
    GUIStyle label;
    std::vector<GUIStyle> customStyles;

    // The skin in use while GUI::skin is not set.
    static const GUISkin& builtin();
};

template <>
struct FieldCodec<GUIStyle> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, GUIStyle& out, FieldContext& ctx);
    static void encode(const GUIStyle& in, nlohmann::json& out);
};

template <>
struct FieldCodec<GUISkin> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, GUISkin& out, FieldContext& ctx);
    static void encode(const GUISkin& in, nlohmann::json& out);
};

} // namespace vellorin
