// Draws the UI's draw lists over the picture in their order: plain and textured quads and lines of text, each
// blended by its colour's opacity, in pixels with the origin top left. Consecutive commands that share a texture go
// to the GPU together.
#pragma once

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "app/gl/GlFontAtlas.h"
#include "app/gl/GlProgram.h"
#include "engine/ui/DrawList.h"

namespace vellorin {

class GlTextureCache;
struct GlClearTiles;

class GlUiDrawer {
public:
    GlUiDrawer(GlTextureCache& textures, std::shared_ptr<const TrueTypeFont> font);
    ~GlUiDrawer();
    GlUiDrawer(const GlUiDrawer&) = delete;
    GlUiDrawer& operator=(const GlUiDrawer&) = delete;

    // Into the bound framebuffer, which is `width` x `height` pixels.
    void draw(const DrawList& list, int width, int height);

private:
    enum class Mode { Plain = 0, Textured = 1, Text = 2 };

    void addQuad(const DrawCommand& command);
    void addTiledQuad(const DrawCommand& command, const GlClearTiles& tiles);
    void addText(const DrawCommand& command);
    GLuint samplerFor(const DrawCommand& command);
    void corner(float x, float y, float u, float v, const glm::vec4& color);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const glm::vec4& color);
    void switchTo(Mode mode, GLuint texture, GLuint sampler = 0);
    void flush();

    GlTextureCache& textures_;
    GlFontAtlas atlas_;
    GlProgram& program(Mode mode) { return *programs_[static_cast<std::size_t>(mode)]; }

    GlProgram plain_, textured_, text_;
    GlProgram* programs_[3] = {&plain_, &textured_, &text_};
    GLuint array_ = 0;
    GLuint buffer_ = 0;
    GLuint sampler_ = 0;      // for pictures drawn at less than half their size
    GLuint exactSampler_ = 0; // for pictures drawn near their size or larger: no mip levels to blend
    std::vector<float> vertices_;
    Mode mode_ = Mode::Plain;
    GLuint texture_ = 0;
    GLuint currentSampler_ = 0;
};

} // namespace vellorin
