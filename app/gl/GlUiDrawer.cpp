#include "app/gl/GlUiDrawer.h"

#include <algorithm>

#include "app/gl/GlShaders.h"
#include "app/gl/GlTextureCache.h"
#include "app/text/TrueTypeFont.h"
#include "app/text/Utf8.h"

namespace vellorin {

GlUiDrawer::GlUiDrawer(GlTextureCache& textures, std::shared_ptr<const TrueTypeFont> font)
    : textures_(textures), atlas_(std::move(font)), plain_("interface", shaders::uiVertex, shaders::uiFragment, "#define PLAIN\n"),
      textured_("interface pictures", shaders::uiVertex, shaders::uiFragment, "#define TEXTURED\n"),
      text_("interface text", shaders::uiVertex, shaders::uiFragment) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr GLsizei stride = 8 * sizeof(float);
    const auto offset = [](std::size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(4));
    glBindVertexArray(0);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &exactSampler_);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (GlProgram* p : programs_) {
        p->use();
        p->set("uTexture", 0);
    }
}

GlUiDrawer::~GlUiDrawer() {
    glDeleteSamplers(1, &exactSampler_);
    glDeleteSamplers(1, &sampler_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
}

void GlUiDrawer::draw(const DrawList& list, int width, int height) {
    if (list.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GlProgram* p : programs_) {
        p->use();
        p->set("uScreen", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    }
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand& command : list) {
        if (command.color.a <= 0.0f) continue;
        if (command.kind == DrawCommand::Kind::Text) addText(command);
        else addQuad(command);
    }
    flush();
    glDisable(GL_BLEND);
}

void GlUiDrawer::corner(float x, float y, float u, float v, const glm::vec4& color) {
    vertices_.insert(vertices_.end(), {x, y, u, v, color.r, color.g, color.b, color.a});
}

void GlUiDrawer::switchTo(Mode mode, GLuint texture, GLuint sampler) {
    if (mode == mode_ && texture == texture_ && sampler == currentSampler_) return;
    flush();
    mode_ = mode;
    texture_ = texture;
    currentSampler_ = sampler;
}

void GlUiDrawer::flush() {
    if (vertices_.empty()) return;
    if (mode_ == Mode::Text) {
        atlas_.bind();
        glBindSampler(0, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindSampler(0, currentSampler_);
    }
    program(mode_).use();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 8));
    vertices_.clear();
}

// Two triangles between the top-left and bottom-right corners, with their texture coordinates.
void GlUiDrawer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const glm::vec4& color) {
    corner(x0, y0, u0, v0, color);
    corner(x1, y0, u1, v0, color);
    corner(x1, y1, u1, v1, color);
    corner(x0, y0, u0, v0, color);
    corner(x1, y1, u1, v1, color);
    corner(x0, y1, u0, v1, color);
}

void GlUiDrawer::addQuad(const DrawCommand& command) {
    GLuint texture = 0;
    if (!command.texture.empty()) {
        texture = textures_.named(command.texture, command.source);
        if (!texture) return;
    }
    const Rect& r = command.rect;
    const GLuint sampler = texture ? samplerFor(command) : 0;
    switchTo(texture ? Mode::Textured : Mode::Plain, texture, sampler);
    // The draw list's uv has its origin top left; textures keep their bottom row first.
    const Rect& uv = command.uv;
    const bool whole = uv.x == 0.0f && uv.y == 0.0f && uv.width == 1.0f && uv.height == 1.0f;
    if (texture && sampler == exactSampler_ && whole) {
        if (const GlClearTiles* tiles = textures_.clearTiles(command.texture)) {
            addTiledQuad(command, *tiles);
            return;
        }
    }
    quad(r.x, r.y, r.x + r.width, r.y + r.height, uv.x, 1.0f - uv.y, uv.x + uv.width,
         1.0f - (uv.y + uv.height), command.color);
}

// Row by row, the runs of tiles with something to show; the see-through tiles between them are not drawn at all.
void GlUiDrawer::addTiledQuad(const DrawCommand& command, const GlClearTiles& tiles) {
    const Rect& r = command.rect;
    const float tileU = static_cast<float>(GlClearTiles::tile) / static_cast<float>(tiles.width);
    const float tileV = static_cast<float>(GlClearTiles::tile) / static_cast<float>(tiles.height);
    const auto x = [&](float u) { return r.x + std::min(u, 1.0f) * r.width; };
    const auto y = [&](float v) { return r.y + (1.0f - std::min(v, 1.0f)) * r.height; };
    for (int row = 0; row < tiles.rows; ++row) {
        const float v0 = static_cast<float>(row) * tileV, v1 = std::min(1.0f, v0 + tileV);
        for (int column = 0; column < tiles.columns;) {
            if (tiles.isClear(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tiles.columns && !tiles.isClear(column, row)) ++column;
            const float u0 = static_cast<float>(first) * tileU;
            const float u1 = column == tiles.columns ? 1.0f : static_cast<float>(column) * tileU;
            quad(x(u0), y(v1), x(u1), y(v0), u0, v1, u1, v0, command.color);
        }
    }
}

// Blending mip levels costs a software rasterizer dearly; only a picture shrunk to less than half its size
// needs them against shimmering.
GLuint GlUiDrawer::samplerFor(const DrawCommand& command) {
    const std::optional<glm::vec2> size = textures_.size(command.texture);
    if (!size) return sampler_;
    const float shownWidth = size->x * command.uv.width, shownHeight = size->y * command.uv.height;
    const bool shrunk = command.rect.width * 2.0f < shownWidth || command.rect.height * 2.0f < shownHeight;
    return shrunk ? sampler_ : exactSampler_;
}

void GlUiDrawer::addText(const DrawCommand& command) {
    const TrueTypeFont& font = atlas_.font();
    const float size = command.fontSize;
    if (size <= 0.0f) return;
    switchTo(Mode::Text, 0);
    const float scale = size / GlFontAtlas::glyphSize;
    const float baseline = command.rect.y + (command.rect.height - font.lineHeight(size)) * 0.5f + font.ascent(size);
    float pen = command.rect.x;
    char32_t previous = 0;
    for (std::size_t at = 0; at < command.text.size();) {
        const char32_t c = nextCodePoint(command.text, at);
        pen += previous ? font.advance(previous, c, size) - font.advance(0, c, size) : 0.0f; // kerning only
        const GlFontAtlas::Glyph* g = atlas_.glyph(font.drawable(c));
        if (g && g->width > 0.0f) {
            const float x0 = pen + g->xOffset * scale, y0 = baseline + g->yOffset * scale;
            quad(x0, y0, x0 + g->width * scale, y0 + g->height * scale, g->u0, g->v0,
                 g->u1, g->v1, command.color);
        }
        pen += font.advance(0, c, size);
        previous = c;
    }
}

} // namespace vellorin
