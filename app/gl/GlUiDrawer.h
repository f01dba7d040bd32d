// Draws the UI's draw lists over the picture in their order: plain and textured quads and lines of text, each
// blended by its colour's opacity, in pixels with the origin top left. What is certainly opaque (a plain quad or a
// wholly opaque picture at full opacity, the opaque tiles of a big picture) is written without blending, which
// gives the same pixels for less work, and an item wholly inside an opaque quad drawn after it is left out.
// Consecutive items that share a texture and a blending go to the GPU together.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec4.hpp>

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

    // Into the bound framebuffer, which is `width` x `height` pixels: the lists one after the other, as one
    // picture, so an opaque item of a later list hides what is under it in an earlier one. `between(i)` runs after
    // list i is drawn, for what goes over it and under the next (it may change any GL state).
    void draw(std::span<const DrawList* const> lists, int width, int height,
              const std::function<void(std::size_t)>& between = {});
    void draw(const DrawList& list, int width, int height);

    // True when an item of `list` certainly hides all of `box` (pixels, origin top left): a plain quad or a wholly
    // opaque picture at full opacity around it.
    bool hides(const DrawList& list, const Rect& box);

    // Off: every item is drawn, blended, as the picture is defined (benchmarks and tests compare the two).
    void setShortcuts(bool on) { shortcuts_ = on; }
    // Items the last draw left out because an opaque one drawn after them hid them wholly.
    std::size_t lastHidden() const { return hidden_; }

private:
    enum class Mode { Plain = 0, Textured = 1, Text = 2 };

    // One item's triangles, or the opaque or the see-through part of a big picture's.
    struct Piece {
        Mode mode = Mode::Plain;
        GLuint texture = 0;
        GLuint sampler = 0;
        bool blend = true;
        bool covers = false; // a single opaque quad, hiding whatever it lies over
        bool hidden = false;
        std::size_t list = 0;
        std::size_t first = 0, end = 0; // its floats in geometry_
        glm::vec4 box{0.0f};             // x0, y0, x1, y1 of its corners
    };

    bool opaque(const DrawCommand& quad, const GlClearTiles* seeThrough) const;
    void collect(const DrawCommand& command, std::size_t list);
    void addQuad(const DrawCommand& command, std::size_t list);
    void addSolidTiles(Piece kind, const DrawCommand& command, const GlClearTiles& tiles);
    void addTiledQuad(const DrawCommand& command, const GlClearTiles& tiles, bool solidPart, const glm::vec4& color);
    void addText(const DrawCommand& command, std::size_t list);
    void hideCovered();
    void prepare(int width, int height);
    void emit(const Piece& piece);
    GLuint samplerFor(const DrawCommand& command);
    void corner(float x, float y, float u, float v, const glm::vec4& color);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const glm::vec4& color);
    void open(const Piece& kind);
    void close();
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
    bool shortcuts_ = true;
    std::vector<float> geometry_; // this draw's pieces, one after the other
    std::vector<Piece> pieces_;
    std::vector<float> batch_;    // pieces going to the GPU together
    Piece batchKind_;
    bool blending_ = false;
    std::size_t hidden_ = 0;
};

} // namespace vellorin
