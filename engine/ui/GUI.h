// The immediate GUI, called from a component's OnGUI. Each frame the UI system runs one GUI pass per input
// event (press, drag, release, key) and then one repaint pass; a button answers true in the pass where a
// press that began on it is released over it, and draws itself in the repaint pass.
//
// Rectangles are pixels, origin top left. GUI::depth, GUI::color and GUI::skin are set per component: each
// OnGUI starts with its component's last depth, white colour and the built-in skin. A lower depth is drawn
// on top and gets input first; a control that takes an event hides it from the controls below.
#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "engine/ui/GUISkin.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

class GUI {
public:
    static inline int depth = 0;
    static inline glm::vec4 color{1.0f};   // multiplies everything drawn; alpha is opacity
    static inline GUISkin* skin = nullptr; // none: the built-in skin

    static bool Button(const Rect& position, std::string_view text);
    static bool Button(const Rect& position, std::string_view text, const GUIStyle& style);
    static bool Button(const Rect& position, const TextureRef& image);
    static bool Button(const Rect& position, const TextureRef& image, const GUIStyle& style);
    // The texture's own size is needed for the scaling modes; without it the picture is stretched.
    static void DrawTexture(const Rect& position, const TextureRef& image, ScaleMode mode = ScaleMode::StretchToFill);
    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& position, std::string_view text);
    static void Box(const Rect& position, std::string_view text, const GUIStyle& style);

    static const GUISkin& currentSkin() { return skin ? *skin : GUISkin::builtin(); }
};

} // namespace vellorin
