// One font's glyphs as distance fields packed into a single-channel texture, each glyph made the first time some
// text needs it. One picture size serves every text size; the UI shader turns distances into sharp edges.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace vellorin {

class TrueTypeFont;

class GlFontAtlas {
public:
    static constexpr int side = 1024;
    static constexpr float glyphSize = 40.0f; // pixels per em of the stored pictures
    static constexpr int padding = 5;         // distance range around each outline, in stored pixels

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture corners, top left and bottom right
        float xOffset = 0, yOffset = 0;       // top-left corner from the pen, at glyphSize
        float width = 0, height = 0;          // at glyphSize; 0 for nothing to draw
    };

    explicit GlFontAtlas(std::shared_ptr<const TrueTypeFont> font);
    ~GlFontAtlas();
    GlFontAtlas(const GlFontAtlas&) = delete;
    GlFontAtlas& operator=(const GlFontAtlas&) = delete;

    const TrueTypeFont& font() const { return *font_; }
    // Null when the atlas is full (reported once); the glyph is then left out.
    const Glyph* glyph(char32_t codePoint);
    // Binds the texture, sending it again first if glyphs were added.
    void bind();

private:
    bool place(int width, int height, int& x, int& y);

    std::shared_ptr<const TrueTypeFont> font_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    GLuint texture_ = 0;
    bool dirty_ = true;
    bool reportedFull_ = false;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};

} // namespace vellorin
