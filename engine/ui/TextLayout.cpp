/*
 * Both entry points end in placeLines, which has breakLines split the full text into spans,
 * positions each span, and cuts it to the bytes shown. Spans are offsets into that one text, so
 * the typed length can be compared directly with where a line starts. Nothing is kept between
 * calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace vellorin {
namespace {

// A line as the part of the whole text it shows: breaks only ever drop the space or '\n' between lines, so every
// line is one unbroken run of the text.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Fills each line greedily with words. If every character is 10 wide and maxWidth is 50, "aa bb
// cc" keeps "aa bb" (exactly 50 still fits), then starts a new line at offset 6 with "cc".
void wrapParagraph(std::string_view text, std::size_t from, std::size_t to, float maxWidth, float fontSize,
                   const FontMetrics& metrics, std::vector<LineSpan>& lines) {
    LineSpan line{from, 0};
    std::size_t start = from;
    while (start <= to) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos || end > to) end = to;
        // An empty line takes the next word unmeasured. Leading spaces count as empty words, so
        // the line's start moves past them.
        if (line.length == 0) {
            line = {start, end - start};
        } else {
            const std::size_t extended = end - line.start;
            if (metrics.width(text.substr(line.start, extended), fontSize) > maxWidth) {
                lines.push_back(line);
                line = {start, end - start};
            } else {
                line.length = extended;
            }
        }
        start = end + 1;
    }
    lines.push_back(line);
}

std::vector<LineSpan> breakLines(std::string_view text, const Rect& box, float fontSize, bool wrap,
                                 const FontMetrics& metrics) {
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    // The bound includes text.size() so that empty text gives one empty line, and "a\n" gives the
    // spans {0, 1} and {2, 0}.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (wrap)
            wrapParagraph(text, start, end, box.width, fontSize, metrics, lines);
        else
            lines.push_back({start, end - start});
        start = end + 1;
    }
    return lines;
}

// Places the lines of `layout` in the box and keeps of each the part that lies within its first `shown` bytes.
std::vector<TextLine> placeLines(std::string_view layout, std::size_t shown, const Rect& box, float fontSize,
                                 TextAnchor alignment, bool wrap, const FontMetrics& metrics) {
    const std::vector<LineSpan> lines = breakLines(layout, box, fontSize, wrap, metrics);
    const float lineHeight = metrics.lineHeight(fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The factor is 0, a half or 1 of the free height: two lines of 20 in a box of 100 leave 60,
    // so the block starts 0, 30 or 60 down. When the text is too tall the free height is negative,
    // and middle or lower text starts above the box.
    const float top = box.y + (box.height - blockHeight) * 0.5f * static_cast<float>(verticalPart(alignment));
    std::vector<TextLine> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineSpan& span = lines[i];
        // Typing has not reached this line yet. A line starting exactly at the end is kept once
        // the text is complete, which preserves a final empty line.
        if (span.start > shown || (span.start == shown && shown < layout.size())) break;
        const std::string_view whole = layout.substr(span.start, span.length);
        // The complete line's width decides left, so centred or right-aligned letters do not shift
        // as more are typed.
        const float width = metrics.width(whole, fontSize);
        const float left = box.x + (box.width - width) * 0.5f * static_cast<float>(horizontalPart(alignment));
        // The break above guarantees span.start <= shown, so this unsigned subtraction cannot wrap
        // round.
        std::string part(whole.substr(0, std::min(span.length, shown - span.start)));
        const float partWidth = part.size() == whole.size() ? width : metrics.width(part, fontSize);
        out.push_back({std::move(part), Rect(left, top + lineHeight * static_cast<float>(i), partWidth, lineHeight)});
    }
    return out;
}

} // namespace

std::vector<TextLine> layoutText(std::string_view text, const Rect& box, float fontSize, TextAnchor alignment,
                                 bool wrap, const FontMetrics& metrics) {
    return placeLines(text, text.size(), box, fontSize, alignment, wrap, metrics);
}

std::vector<TextLine> layoutTypedText(std::string_view typed, std::string_view whole, const Rect& box,
                                      float fontSize, TextAnchor alignment, bool wrap, const FontMetrics& metrics) {
    // An empty whole, as in a Text with nothing in typedTowards, takes this path whenever
    // something is typed.
    if (!whole.starts_with(typed)) return layoutText(typed, box, fontSize, alignment, wrap, metrics);
    return placeLines(whole, typed.size(), box, fontSize, alignment, wrap, metrics);
}

} // namespace vellorin
