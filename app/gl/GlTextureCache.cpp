#include "app/gl/GlTextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLibrary.h"

namespace vellorin {

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

void GlTextureCache::upload(const Texture2D& texture, Entry& entry) {
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are kept bottom row first, which is the order OpenGL takes them in.
    if (entry.width == texture.width() && entry.height == texture.height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    entry.width = texture.width();
    entry.height = texture.height();
    entry.revision = texture.revision();
    entry.tiles = GlClearTiles::of(texture);
    ++uploads_;
}

GLuint GlTextureCache::of(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return 0;
    Entry& entry = entries_[texture.get()];
    // The same address may belong to a newer picture once the old one is gone.
    const bool same = entry.id && entry.source.lock() == texture;
    if (!same || entry.revision != texture->revision()) {
        entry.source = texture;
        if (!same) entry.width = entry.height = 0;
        upload(*texture, entry);
    }
    return entry.id;
}

// Found names come from the library each time (a look-up in its map), so a picture the game registers again under
// the same name shows at once; names with nothing behind them are remembered, so the files are not searched
// every frame.
std::shared_ptr<Texture2D> GlTextureCache::lookUp(std::string_view name) {
    if (missing_.contains(name)) return nullptr;
    std::string error;
    std::shared_ptr<Texture2D> texture = TextureLibrary::global().load(name, error);
    if (!texture) {
        Log::error(error);
        missing_.emplace(name);
    }
    return texture;
}

GLuint GlTextureCache::named(std::string_view name, std::string_view user) {
    const std::shared_ptr<Texture2D> texture = lookUp(name);
    if (!texture && reported_.insert(std::string(name)).second)
        Log::error("texture \"" + std::string(name) + "\" drawn by \"" + std::string(user) +
                   "\" cannot be had; it is left out");
    return of(texture);
}

std::optional<glm::vec2> GlTextureCache::size(std::string_view name) {
    const std::shared_ptr<Texture2D> texture = lookUp(name);
    if (!texture) return std::nullopt;
    return glm::vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

const GlClearTiles* GlTextureCache::seeThrough(std::string_view name) {
    const std::shared_ptr<Texture2D> texture = lookUp(name);
    if (!texture) return nullptr;
    const auto found = entries_.find(texture.get());
    if (found == entries_.end() || found->second.revision != texture->revision())
        return nullptr;
    return &found->second.tiles;
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vellorin
