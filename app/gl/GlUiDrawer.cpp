/*
 * Turns draw lists into triangles first and draws them second, so covered items can be found
 * before any is drawn. Collecting appends vertices to geometry_ and describes each run of them as
 * a Piece; hideCovered() then marks pieces from the back; a forward pass copies the visible ones
 * into batch_, which flush() draws when the state changes or a list ends. open() and close() must
 * bracket the corners of each piece. prepare() sets the GL state before the first visible piece,
 * and anew when more is drawn after a callback between lists.
 */
#include "app/gl/GlUiDrawer.h"

#include <algorithm>

#include "app/gl/GlShaders.h"
#include "app/gl/GlTextureCache.h"
#include "app/text/TrueTypeFont.h"
#include "app/text/Utf8.h"

namespace vellorin {

// Needs a current GL context, and `textures` must outlive the drawer, which keeps only a reference
// to it.
GlUiDrawer::GlUiDrawer(GlTextureCache& textures, std::shared_ptr<const TrueTypeFont> font)
    : textures_(textures), atlas_(std::move(font)), plain_("interface", shaders::uiVertex, shaders::uiFragment, "#define PLAIN\n"),
      textured_("interface pictures", shaders::uiVertex, shaders::uiFragment, "#define TEXTURED\n"),
      text_("interface text", shaders::uiVertex, shaders::uiFragment) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Eight floats a vertex: position at 0, texture coordinates at 2, colour at 4. corner() writes
    // this layout, and close() and flush() count in the same 8, so change them together.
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
    const DrawList* one[] = {&list};
    draw(one, width, height);
}

void GlUiDrawer::draw(std::span<const DrawList* const> lists, int width, int height,
                      const std::function<void(std::size_t)>& between) {
    geometry_.clear();
    pieces_.clear();
    hidden_ = 0;
    glActiveTexture(GL_TEXTURE0); // pictures seen for the first time are uploaded on the way
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const DrawCommand& command : *lists[i])
            if (command.color.a > 0.0f) collect(command, i);
    if (shortcuts_) hideCovered();
    std::size_t list = 0;
    bool prepared = false;
    // Ends every list before `next`, also those with no visible pieces, so the callbacks run in
    // order and none is skipped. The batch must go out before between(list), or its items would
    // land over what the callback draws.
    const auto passListsBefore = [&](std::size_t next) {
        for (; list < next; ++list) {
            flush();
            if (!between) continue;
            between(list);
            prepared = false;
        }
    };
    for (const Piece& piece : pieces_) {
        passListsBefore(piece.list);
        if (piece.hidden) continue;
        if (!prepared) prepare(width, height);
        prepared = true;
        emit(piece);
    }
    // Stops short of the last list: three lists give between(0) and between(1), and the last batch
    // is left to the flush below.
    passListsBefore(lists.empty() ? 0 : lists.size() - 1);
    flush();
    if (prepared) glDisable(GL_BLEND);
}

void GlUiDrawer::prepare(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // A rect with either a negative width or a negative height has its triangles wound the other
    // way; culling could lose such a mirrored quad.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    // Alpha has factors of its own so the framebuffer gathers coverage: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GlProgram* p : programs_) {
        p->use();
        p->set("uScreen", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    }
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glActiveTexture(GL_TEXTURE0);
}

// A picture counts once it has been loaded (its texels are looked at then).
bool GlUiDrawer::opaque(const DrawCommand& quad, const GlClearTiles* seeThrough) const {
    return shortcuts_ && quad.color.a >= 1.0f && (quad.texture.empty() || (seeThrough && seeThrough->opaque));
}

// Looks for one item that does it alone: two quads that each cover half of the box give false, and
// so does any list while shortcuts are off, since opaque() then refuses.
bool GlUiDrawer::hides(const DrawList& list, const Rect& box) {
    for (const DrawCommand& c : list) {
        if (c.kind != DrawCommand::Kind::Quad || c.color.a < 1.0f) continue;
        const float x0 = std::min(c.rect.x, c.rect.x + c.rect.width), x1 = std::max(c.rect.x, c.rect.x + c.rect.width);
        const float y0 = std::min(c.rect.y, c.rect.y + c.rect.height), y1 = std::max(c.rect.y, c.rect.y + c.rect.height);
        if (x0 > box.x || y0 > box.y || x1 < box.x + box.width || y1 < box.y + box.height) continue;
        // named() comes before seeThrough(), which knows only pictures already uploaded at their
        // present revision; addQuad() keeps the same order. It may upload, and so change the
        // texture bound to the active unit.
        if (!c.texture.empty() && !textures_.named(c.texture, c.source)) continue;
        if (opaque(c, c.texture.empty() ? nullptr : textures_.seeThrough(c.texture))) return true;
    }
    return false;
}

void GlUiDrawer::collect(const DrawCommand& command, std::size_t list) {
    if (command.kind == DrawCommand::Kind::Text) addText(command, list);
    else addQuad(command, list);
}

// An item wholly inside an opaque quad drawn after it shows nothing: each pixel centre of its triangles is one of
// the quad's, which writes it without looking at what was there.
void GlUiDrawer::hideCovered() {
    std::vector<glm::vec4> covers;
    // From the last piece drawn to the first, so covers holds only what is drawn later than p. A
    // covered piece is not added itself: the box hiding it contains whatever its own box would.
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
        Piece& p = *it;
        const auto holds = [&p](const glm::vec4& c) {
            return p.box.x >= c.x && p.box.y >= c.y && p.box.z <= c.z && p.box.w <= c.w;
        };
        if (std::any_of(covers.begin(), covers.end(), holds)) {
            p.hidden = true;
            ++hidden_;
        } else if (p.covers) {
            covers.push_back(p.box);
        }
    }
}

void GlUiDrawer::corner(float x, float y, float u, float v, const glm::vec4& color) {
    geometry_.insert(geometry_.end(), {x, y, u, v, color.r, color.g, color.b, color.a});
}

void GlUiDrawer::open(const Piece& kind) {
    // An offset rather than a pointer, as geometry_ may move in memory while it grows.
    pieces_.emplace_back(kind).first = geometry_.size();
}

// Below this many pixels an opaque piece is blended like its neighbours rather than cutting their batch in two:
// blending a small quad costs less than a draw of its own.
constexpr float unblendedArea = 64.0f * 64.0f;

// Ends the piece opened last: its box from its corners; a piece with no triangles is dropped.
void GlUiDrawer::close() {
    Piece& p = pieces_.back();
    p.end = geometry_.size();
    if (p.end == p.first) {
        pieces_.pop_back();
        return;
    }
    p.box = {geometry_[p.first], geometry_[p.first + 1], geometry_[p.first], geometry_[p.first + 1]};
    for (std::size_t at = p.first; at < p.end; at += 8) {
        p.box.x = std::min(p.box.x, geometry_[at]);
        p.box.y = std::min(p.box.y, geometry_[at + 1]);
        p.box.z = std::max(p.box.z, geometry_[at]);
        p.box.w = std::max(p.box.w, geometry_[at + 1]);
    }
    // The area is that of the bounding box: 100 x 30 is 3000, under 4096, and gets blended, while
    // 100 x 50 keeps its setting. At full opacity blending writes the same colour, so covers can
    // stay as it was.
    if ((p.box.z - p.box.x) * (p.box.w - p.box.y) < unblendedArea) p.blend = true;
}

void GlUiDrawer::emit(const Piece& piece) {
    const Piece& b = batchKind_;
    // An empty batch takes over the piece's state whatever batchKind_ still says from before. The
    // list is not compared, because draw() flushes at each change of list.
    if (batch_.empty() || piece.mode != b.mode || piece.texture != b.texture || piece.sampler != b.sampler ||
        piece.blend != b.blend) {
        flush();
        batchKind_ = piece;
    }
    batch_.insert(batch_.end(), geometry_.begin() + static_cast<std::ptrdiff_t>(piece.first),
                  geometry_.begin() + static_cast<std::ptrdiff_t>(piece.end));
}

void GlUiDrawer::flush() {
    if (batch_.empty()) return;
    const Piece& b = batchKind_;
    if (b.blend != blending_) {
        if (b.blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blending_ = b.blend;
    }
    if (b.mode == Mode::Text) {
        atlas_.bind();
        // Sampler 0 unbinds the object, so the atlas texture's own filtering applies rather than
        // that of the last picture's sampler.
        glBindSampler(0, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glBindSampler(0, b.sampler);
    }
    program(b.mode).use();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / 8));
    batch_.clear();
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

void GlUiDrawer::addQuad(const DrawCommand& command, std::size_t list) {
    Piece kind;
    kind.list = list;
    const GlClearTiles* seeThrough = nullptr;
    if (!command.texture.empty()) {
        kind.texture = textures_.named(command.texture, command.source);
        if (!kind.texture) return;
        kind.mode = Mode::Textured;
        kind.sampler = samplerFor(command);
        seeThrough = textures_.seeThrough(command.texture);
    }
    const bool full = shortcuts_ && command.color.a >= 1.0f;
    const bool opaque = this->opaque(command, seeThrough);
    // The draw list's uv has its origin top left; textures keep their bottom row first.
    const Rect& uv = command.uv;
    const bool whole = uv.x == 0.0f && uv.y == 0.0f && uv.width == 1.0f && uv.height == 1.0f;
    // A crop cannot be tiled, because addTiledQuad() spreads the whole picture over the rect and
    // ignores command.uv. Solid tiles are a reason to split only at full opacity, where they can
    // go unblended.
    if (!opaque && kind.texture && kind.sampler == exactSampler_ && whole && seeThrough &&
        (seeThrough->any() || (full && seeThrough->anySolid()))) {
        // The two parts share no tile, so their order does not matter. Neither sets covers, as its
        // box may span gaps.
        if (full) addSolidTiles(kind, command, *seeThrough);
        open(kind);
        addTiledQuad(command, *seeThrough, false, command.color);
        close();
        return;
    }
    kind.blend = !opaque;
    kind.covers = opaque;
    open(kind);
    const Rect& r = command.rect;
    // The top edge gets the larger v: uv.y 0.25 with height 0.5 gives 0.75 at the top and 0.25 at
    // the bottom.
    quad(r.x, r.y, r.x + r.width, r.y + r.height, uv.x, 1.0f - uv.y, uv.x + uv.width, 1.0f - (uv.y + uv.height),
         command.color);
    close();
}

// The opaque tiles of a picture at full opacity, unblended; of one colour, they need not read the picture: a
// filter mixing texels of one colour gives that colour.
void GlUiDrawer::addSolidTiles(Piece kind, const DrawCommand& command, const GlClearTiles& tiles) {
    // kind is a copy, so these changes do not reach the blended part the caller opens next.
    kind.blend = false;
    glm::vec4 color = command.color;
    if (tiles.solidColor) {
        kind.mode = Mode::Plain;
        kind.texture = 0;
        kind.sampler = 0;
        color *= glm::vec4(*tiles.solidColor) / 255.0f;
    }
    open(kind);
    addTiledQuad(command, tiles, true, color);
    close();
}

// Row by row, the runs of tiles of one part: the opaque tiles (`solidPart`, drawn at full opacity), or the rest
// but the see-through tiles, which are not drawn at all.
void GlUiDrawer::addTiledQuad(const DrawCommand& command, const GlClearTiles& tiles, bool solidPart,
                              const glm::vec4& color) {
    const Rect& r = command.rect;
    const bool full = shortcuts_ && command.color.a >= 1.0f;
    const auto inPart = [&](int column, int row) {
        if (tiles.isClear(column, row)) return false;
        return (full && tiles.isSolid(column, row)) == solidPart;
    };
    const float tileU = static_cast<float>(GlClearTiles::tile) / static_cast<float>(tiles.width);
    const float tileV = static_cast<float>(GlClearTiles::tile) / static_cast<float>(tiles.height);
    const auto x = [&](float u) { return r.x + std::min(u, 1.0f) * r.width; };
    // Row 0 starts at v 0 and lies at the bottom of the rect, so y runs against v: in a rect 200
    // high at y 10, v 0.25 lies at 10 + 0.75 * 200 = 160.
    const auto y = [&](float v) { return r.y + (1.0f - std::min(v, 1.0f)) * r.height; };
    for (int row = 0; row < tiles.rows; ++row) {
        const float v0 = static_cast<float>(row) * tileV, v1 = std::min(1.0f, v0 + tileV);
        for (int column = 0; column < tiles.columns;) {
            if (!inPart(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tiles.columns && inPart(column, row)) ++column;
            const float u0 = static_cast<float>(first) * tileU;
            // The last tile may stick out past the picture: one 2.5 tiles wide, in three columns,
            // has edges at 0, 0.4, 0.8 and 1 rather than 1.2.
            const float u1 = column == tiles.columns ? 1.0f : static_cast<float>(column) * tileU;
            quad(x(u0), y(v1), x(u1), y(v0), u0, v1, u1, v0, color);
        }
    }
}

// Blending mip levels costs a software rasterizer dearly; only a picture shrunk to less than half its size
// needs them against shimmering.
GLuint GlUiDrawer::samplerFor(const DrawCommand& command) {
    const std::optional<glm::vec2> size = textures_.size(command.texture);
    if (!size) return sampler_;
    const float shownWidth = size->x * command.uv.width, shownHeight = size->y * command.uv.height;
    // Each side counts by itself, against the part uv selects: 256 texels shown at 100 pixels give
    // sampler_ (200 < 256), at 128 exactSampler_ (256 is not less).
    const bool shrunk = command.rect.width * 2.0f < shownWidth || command.rect.height * 2.0f < shownHeight;
    return shrunk ? sampler_ : exactSampler_;
}

void GlUiDrawer::addText(const DrawCommand& command, std::size_t list) {
    const TrueTypeFont& font = atlas_.font();
    const float size = command.fontSize;
    if (size <= 0.0f) return;
    Piece kind;
    kind.mode = Mode::Text;
    kind.list = list;
    open(kind);
    const float scale = size / GlFontAtlas::glyphSize;
    // Centres the line in the rect's height, then goes down to the baseline: rect y 10, height 30,
    // line height 20 and ascent 15 put it at 10 + 5 + 15 = 30.
    const float baseline = command.rect.y + (command.rect.height - font.lineHeight(size)) * 0.5f + font.ascent(size);
    float pen = command.rect.x;
    char32_t previous = 0;
    for (std::size_t at = 0; at < command.text.size();) {
        const char32_t c = nextCodePoint(command.text, at);
        // The kerning is the pair's advance less the plain one: 9.5 against 10 draws the pen back
        // by 0.5. Nothing precedes the first character, so it starts at rect.x.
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
    close();
}

} // namespace vellorin
