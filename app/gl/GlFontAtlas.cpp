/*
 * Makes glyph pictures on demand, packs them into a pixel array in memory and sends that array to
 * the texture when it is next bound. Callers look up all the glyphs of a text before bind, since
 * one added later is not in the texture until the next bind.
 */
#include "app/gl/GlFontAtlas.h"

#include <algorithm>

#include "app/text/TrueTypeFont.h"
#include "engine/base/Log.h"

namespace vellorin {

GlFontAtlas::GlFontAtlas(std::shared_ptr<const TrueTypeFont> font)
    : font_(std::move(font)), pixels_(static_cast<std::size_t>(side) * side, 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps are made, and OpenGL's default minifying filter would need them for the texture
    // to be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlFontAtlas::~GlFontAtlas() { glDeleteTextures(1, &texture_); }

// Shelves: glyphs left to right, a new row when one does not fit.
bool GlFontAtlas::place(int width, int height, int& x, int& y) {
    // The spare pixel keeps linear filtering from mixing neighbours. With the pen at 1000, a glyph
    // 30 wide needs 1031 > 1024 and opens a new row.
    if (penX_ + width + 1 > side) {
        penX_ = 0;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + height > side || width + 1 > side) return false;
    x = penX_;
    y = penY_;
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    return true;
}

const GlFontAtlas::Glyph* GlFontAtlas::glyph(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return &it->second;
    const TrueTypeFont::DistanceField field = font_->distanceField(codePoint, glyphSize, padding);
    Glyph g;
    // A character without a picture is stored too, with zero size, so it is not null and the font
    // is not asked again.
    if (!field.pixels.empty()) {
        int x = 0, y = 0;
        if (!place(field.width, field.height, x, y)) {
            if (!reportedFull_) Log::error("the font atlas is full; characters not seen before are left out");
            reportedFull_ = true;
            return nullptr;
        }
        for (int row = 0; row < field.height; ++row)
            std::copy_n(field.pixels.begin() + row * field.width, field.width,
                        pixels_.begin() + (y + row) * side + x);
        const float s = static_cast<float>(side);
        g = {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(x + field.width) / s,
             static_cast<float>(y + field.height) / s, field.xOffset, field.yOffset,
             static_cast<float>(field.width), static_cast<float>(field.height)};
        dirty_ = true;
    }
    // An unordered_map keeps its elements in place when it grows, so pointers handed out earlier
    // stay valid.
    return &glyphs_.emplace(codePoint, g).first->second;
}

void GlFontAtlas::bind() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (!dirty_) return;
    // Stored top row first, so v grows downwards like the UI's y.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The whole square is sent each time. dirty_ starts true, so the first bind gives the texture
    // its storage even without glyphs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    dirty_ = false;
}

} // namespace vellorin
