// How wide a line of text is and how far apart lines are, so the UI can wrap and align text. The GL backend
// can install metrics of its real font; until then every glyph is taken as half the font size wide.
#pragma once

#include <string_view>

namespace vellorin {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float width(std::string_view utf8, float fontSize) const = 0;
    virtual float lineHeight(float fontSize) const = 0;
};

class MonospaceFontMetrics : public FontMetrics {
public:
    float width(std::string_view utf8, float fontSize) const override;
    float lineHeight(float fontSize) const override { return fontSize * 1.2f; }
};

} // namespace vellorin
