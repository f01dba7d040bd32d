// Textures on the GPU: each Texture2D uploaded once and again whenever its revision moves on, and the UI's
// textures by name through the texture library. Pictures nobody holds any more are let go once a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "app/gl/GlClearTiles.h"

namespace vellorin {

class Texture2D;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture object for `texture`, up to date; 0 for none.
    GLuint of(const std::shared_ptr<Texture2D>& texture);
    // A texture by its library name; 0, reported once naming `user`, when there is none by that name.
    GLuint named(std::string_view name, std::string_view user);
    // Pixel size of a named texture, for the UI's layout.
    std::optional<glm::vec2> size(std::string_view name);
    // How see-through a named texture drawn before is (whole, and tile by tile when big); null before it is.
    const GlClearTiles* seeThrough(std::string_view name);
    void collect();
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        GLuint id = 0;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        GlClearTiles tiles;
    };
    std::shared_ptr<Texture2D> lookUp(std::string_view name);
    void upload(const Texture2D& texture, Entry& entry);

    std::unordered_map<const Texture2D*, Entry> entries_;
    std::set<std::string, std::less<>> missing_;  // names with no texture behind them
    std::set<std::string, std::less<>> reported_; // ... already named in the log with who drew them
    std::size_t uploads_ = 0;
};

} // namespace vellorin
