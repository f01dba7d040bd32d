/*
 * Forwards the static GUI calls to the GuiContext that is running a pass. Overloads without a
 * style take one from the current skin and call the styled overload, which fetches the context and
 * hands the work over. Outside a pass buttons answer false and the other calls do nothing.
 */
#include "engine/ui/GUI.h"

#include "engine/base/Log.h"
#include "engine/ui/GuiContext.h"

namespace vellorin {
namespace {

// Null outside a pass, so callers must test the result. The static flag limits the error to one
// report per run of the program, since such a call would often repeat every frame.
GuiContext* context() {
    GuiContext* c = GuiContext::active();
    static bool reported = false;
    if (!c && !reported) {
        reported = true;
        Log::error("GUI used outside a GUI pass: call it from OnGUI, in a world with UiSystem::of(world)");
    }
    return c;
}

} // namespace

bool GUI::Button(const Rect& position, std::string_view text) { return Button(position, text, currentSkin().button); }

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    GuiContext* c = context();
    return c && c->button(position, text, nullptr, style);
}

bool GUI::Button(const Rect& position, const TextureRef& image) {
    return Button(position, image, currentSkin().button);
}

// The picture travels as a pointer with an empty text; the text overload passes null instead.
bool GUI::Button(const Rect& position, const TextureRef& image, const GUIStyle& style) {
    GuiContext* c = context();
    return c && c->button(position, {}, &image, style);
}

void GUI::DrawTexture(const Rect& position, const TextureRef& image, ScaleMode mode) {
    if (GuiContext* c = context()) c->drawTexture(position, image, mode);
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, currentSkin().label); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (GuiContext* c = context()) c->label(position, text, style);
}

void GUI::Box(const Rect& position, std::string_view text) { Box(position, text, currentSkin().box); }

void GUI::Box(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (GuiContext* c = context()) c->box(position, text, style);
}

} // namespace vellorin
