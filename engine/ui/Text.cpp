/*
 * Lays the string out in the given rectangle and appends one draw command for each resulting line.
 */
#include "engine/ui/Text.h"

#include "engine/base/GameObject.h"
#include "engine/ui/TextLayout.h"

namespace vellorin {

void Text::describe(Describe<Text>& d) {
    d.inherit<Graphic>()
        .field<&Text::text>("text")
        .field<&Text::fontSize>("fontSize")
        .field<&Text::alignment>("alignment")
        .field<&Text::wrap>("wrap");
}

// The colour member comes from Graphic, so this class's own default has to be set in the
// constructor.
Text::Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

void Text::draw(const GraphicDraw& at, DrawList& out) const {
    if (text.empty() || fontSize <= 0) return;
    // Layout and command share this size, so lines are measured as they are drawn: size 14 at
    // scale 2 gives 28.
    const float pixels = static_cast<float>(fontSize) * at.pixelScale;
    for (TextLine& line : layoutTypedText(text, typedTowards, at.rect, pixels, alignment, wrap, *at.metrics)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = line.rect;
        c.color = color * at.tint;
        c.text = std::move(line.text);
        c.fontSize = pixels;
        c.source = gameObject().name();
        out.push_back(std::move(c));
    }
}

} // namespace vellorin
