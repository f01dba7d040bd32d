#include "engine/ui/TextLayout.h"

namespace vellorin {
namespace {

void wrapParagraph(std::string_view paragraph, float maxWidth, float fontSize, const FontMetrics& metrics,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && metrics.width(candidate, fontSize) > maxWidth) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<TextLine> layoutText(std::string_view text, const Rect& box, float fontSize, TextAnchor alignment,
                                 bool wrap, const FontMetrics& metrics) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view paragraph = text.substr(start, end - start);
        if (wrap)
            wrapParagraph(paragraph, box.width, fontSize, metrics, lines);
        else
            lines.emplace_back(paragraph);
        start = end + 1;
    }

    const float lineHeight = metrics.lineHeight(fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float top = box.y + (box.height - blockHeight) * 0.5f * static_cast<float>(verticalPart(alignment));
    std::vector<TextLine> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = metrics.width(lines[i], fontSize);
        const float left = box.x + (box.width - width) * 0.5f * static_cast<float>(horizontalPart(alignment));
        out.push_back({std::move(lines[i]), Rect(left, top + lineHeight * static_cast<float>(i), width, lineHeight)});
    }
    return out;
}

} // namespace vellorin
