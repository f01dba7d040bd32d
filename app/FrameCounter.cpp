#include "app/FrameCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/FontMetrics.h"

namespace vellorin {

bool FrameCounter::frameEnded(double now) {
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
    std::snprintf(text, sizeof text, "fps %.1f  %.1f ms", frames_ / elapsed, 1000.0 * elapsed / frames_);
    reading_ = text;
    windowStart_ = now;
    frames_ = 0;
    return true;
}

DrawList FrameCounter::drawList(const Screen& screen, const FontMetrics& metrics) const {
    // Sized by the screen's density so it reads the same on a phone-like and a desktop screen.
    const float density = std::max(screen.dpi / 160.0f, 1.0f);
    const float fontSize = 14.0f * density, pad = 5.0f * density;
    const float width = metrics.width(reading_, fontSize) + 2 * pad, height = metrics.lineHeight(fontSize) + 2 * pad;
    const float x = static_cast<float>(screen.width) - width - pad, y = static_cast<float>(screen.height) - height - pad;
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
