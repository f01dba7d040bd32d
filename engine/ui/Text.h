// A canvas text: its string, font size in canvas units, colour and alignment in its rectangle. Lines break at
// '\n' and, with wrap, between words at the rectangle's width.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace vellorin {

class Text : public Graphic {
public:
    static void describe(Describe<Text>& d);
    Text();

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // What the text is being typed towards, if anything: while text is its beginning, lines break as they will
    // when it is complete, so the letters already there never move.
    std::string typedTowards;

    void draw(const GraphicDraw& at, DrawList& out) const override;
};

} // namespace vellorin
