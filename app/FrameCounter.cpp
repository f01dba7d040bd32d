/*
 * Counts frames over windows of at least half a second, turns each full window into a line of
 * text, and lays that text out in a box that avoids the interface. Counting and placing are
 * separate, so the caller can redo the costly placing only when the text has changed.
 */
#include "app/FrameCounter.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/ui/FontMetrics.h"

namespace vellorin {

bool FrameCounter::frameEnded(double now, float sceneScale) {
    // The first call only marks where the window starts; its own frame is not counted, since its
    // beginning is unknown.
    if (!started_) {
        started_ = true;
        windowStart_ = now;
        frames_ = 0;
        return false;
    }
    ++frames_;
    const double elapsed = now - windowStart_;
    if (elapsed < window) return false;
    char text[64];
    // The count is at least 1 here, so the division holds. Thirty frames in 0.51 seconds read as
    // 58.8 fps and 17.0 ms.
    std::snprintf(text, sizeof text, "fps %.1f  %.1f ms", frames_ / elapsed, 1000.0 * elapsed / frames_);
    reading_ = text;
    if (sceneScale < 1.0f) {
        std::snprintf(text, sizeof text, "  3D %.0f%%", 100.0 * sceneScale);
        reading_ += text;
    }
    // The next window starts at this frame's end, so no time is counted twice and a long frame
    // simply makes one longer window.
    windowStart_ = now;
    frames_ = 0;
    return true;
}

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Words, and boxes and pictures smaller than a tenth of the screen (buttons, icons): what a player reads or taps.
bool inTheWay(const DrawCommand& c, const Screen& screen) {
    if (c.color.a <= 0.0f) return false;
    if (c.kind == DrawCommand::Kind::Text) return !c.text.empty();
    // On a 1280x720 screen the limit is 92160 square pixels, so a 300x200 panel is avoided while a
    // 640x200 one may lie under the counter.
    const float screenArea = static_cast<float>(screen.width) * static_cast<float>(screen.height);
    return c.rect.width * c.rect.height < screenArea / 10.0f;
}

} // namespace

DrawList FrameCounter::drawList(const Screen& screen, const FontMetrics& metrics,
                                const std::vector<const DrawList*>& interface) const {
    // Sized by the screen's density so it reads the same on a phone-like and a desktop screen.
    const float density = std::max(screen.dpi / 160.0f, 1.0f);
    // At 320 dpi the density is 2, giving text of 28 and padding of 10; at 160 dpi or less it
    // stays at 1.
    const float fontSize = 14.0f * density, pad = 5.0f * density;
    const float width = metrics.width(reading_, fontSize) + 2 * pad, height = metrics.lineHeight(fontSize) + 2 * pad;
    const float right = static_cast<float>(screen.width) - width - pad, bottom = static_cast<float>(screen.height) - height - pad;
    const float halfway = static_cast<float>(screen.height) * 0.5f;
    // From a corner, up (or down from a top corner) past whatever is in the way, but not beyond the middle.
    const auto clearSpot = [&](Rect spot, bool fromBottom) -> std::optional<Rect> {
        // A move can land on a command already checked, so the lists are gone through again until
        // a pass moves nothing. It ends because each move goes the same way and the middle of the
        // screen is the limit.
        for (bool moved = true; moved;) {
            moved = false;
            for (const DrawList* list : interface)
                for (const DrawCommand& c : *list) {
                    if (!inTheWay(c, screen) || !overlaps(c.rect, spot)) continue;
                    // With a padding of 5 and a box 28 high, a caption starting at 680 sends the
                    // spot to 680 - 28 - 5 = 647.
                    spot.y = fromBottom ? c.rect.y - height - pad : c.rect.y + c.rect.height + pad;
                    if (fromBottom ? spot.y < halfway : spot.y + height > halfway) return std::nullopt;
                    moved = true;
                }
        }
        return spot;
    };
    const Rect corner(right, bottom, width, height);
    std::optional<Rect> spot = clearSpot(corner, true);
    if (!spot) spot = clearSpot(Rect(pad, bottom, width, height), true);
    if (!spot) spot = clearSpot(Rect(right, pad, width, height), false);
    if (!spot) spot = clearSpot(Rect(pad, pad, width, height), false);
    // No corner was clear, so the read-out covers something rather than disappear.
    if (!spot) spot = corner;
    const float x = spot->x, y = spot->y;
    DrawCommand box;
    box.rect = Rect(x, y, width, height);
    box.color = {0.0f, 0.0f, 0.0f, 0.6f};
    box.source = "frame counter";
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.rect = Rect(x + pad, y + pad, width - 2 * pad, height - 2 * pad);
    text.text = reading_;
    text.fontSize = fontSize;
    text.color = {0.9f, 1.0f, 0.6f, 1.0f};
    text.source = "frame counter";
    return {box, text};
}

} // namespace vellorin
