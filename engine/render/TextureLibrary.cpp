// Name look-up, file loading and caching of textures.
#include "engine/render/TextureLibrary.h"


#include <nlohmann/json.hpp>

#include "engine/render/ProceduralTexture.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {
namespace {

// Content names are relative paths inside textures/; anything that could climb out is refused.
bool safeName(std::string_view name) {
    // A name with a leading slash is absolute and would replace the content root when the two are
    // joined. A NUL would end the path early in system calls that take C strings.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Compares whole path parts, so "a..b" is accepted while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

} // namespace

TextureLibrary& TextureLibrary::global() {
    static TextureLibrary library;
    return library;
}

void TextureLibrary::setContentRoot(std::filesystem::path root) { root_ = std::move(root); }

void TextureLibrary::add(std::string name, std::shared_ptr<Texture2D> texture) {
    // The name has to be copied into the texture before the next line moves it away.
    if (texture) texture->name = name;
    textures_[std::move(name)] = std::move(texture);
}

void TextureLibrary::addGenerator(std::string name, Generator generator) {
    // Drops the picture already cached under this name, since load() looks there first and would
    // never reach the new generator. Users who hold the old picture keep it.
    textures_.erase(name);
    generators_[std::move(name)] = std::move(generator);
}

std::shared_ptr<Texture2D> TextureLibrary::keep(std::string_view name, std::shared_ptr<Texture2D> texture) {
    // A failure is not stored, so the next load of the same name tries again.
    if (!texture) return nullptr;
    // Replaces the bare file stem set by loadPng with the full look-up name: "scope" becomes
    // "ui/scope", which is what encode() must write for the name to resolve again.
    texture->name = std::string(name);
    return textures_.emplace(std::string(name), std::move(texture)).first->second;
}

std::shared_ptr<Texture2D> TextureLibrary::load(std::string_view name, std::string& error) {
    error.clear();
    if (auto it = textures_.find(name); it != textures_.end() && it->second) return it->second;
    // Generators are tried before the name is checked as a path, so their names need not be valid
    // file names. One that returns null ends the search; the files are not tried.
    if (auto it = generators_.find(name); it != generators_.end()) {
        if (auto made = keep(name, it->second())) return made;
        error = "the generator for texture \"" + std::string(name) + "\" made nothing";
        return nullptr;
    }
    if (!safeName(name)) {
        error.assign(1, '"').append(name).append("\" is not a texture name");
        return nullptr;
    }
    return keep(name, fromFiles(name, error));
}

std::shared_ptr<Texture2D> TextureLibrary::fromFiles(std::string_view name, std::string& error) const {
    const std::filesystem::path base = root_ / "textures" / std::filesystem::path(name);
    std::filesystem::path png = base, json = base;
    // Appends to the text instead of replacing an extension, so the name "wall.old" looks for
    // "wall.old.png" and not "wall.png".
    png += ".png";
    json += ".json";
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(png, ec)) return Texture2D::loadPng(png, error);
    if (std::filesystem::is_regular_file(json, ec)) {
        nlohmann::json description;
        try {
            // readJsonFile reports by throwing, while this class reports through `error`, so the
            // exception is turned into text here.
            description = readJsonFile(json);
        } catch (const ContentError& e) {
            error = std::string("texture description ") + e.what();
            return nullptr;
        }
        auto texture = makeProceduralTexture(description, error);
        if (!texture) error = "texture description '" + json.string() + "': " + error;
        return texture;
    }
    error = "no texture named \"" + std::string(name) + "\" (looked for '" + png.string() + "' and '" +
            json.string() + "')";
    return nullptr;
}

bool TextureLibrary::has(std::string_view name) {
    std::string error;
    // Does a full load, so a positive answer may read a file or run a generator, and leaves the
    // texture cached for the next load.
    return load(name, error) != nullptr;
}

void TextureLibrary::clear() {
    textures_.clear();
    generators_.clear();
    root_ = "content";
}

const char* FieldCodec<std::shared_ptr<Texture2D>>::typeName() { return "a texture name"; }

bool FieldCodec<std::shared_ptr<Texture2D>>::decode(const nlohmann::json& value, std::shared_ptr<Texture2D>& out,
                                                     FieldContext& ctx) {
    // Null is a valid value meaning no texture, so it succeeds and empties the field.
    if (value.is_null()) return out = nullptr, true;
    if (!value.is_string()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    std::string error;
    auto texture = TextureLibrary::global().load(value.get<std::string>(), error);
    // On failure `out` keeps its earlier value; the reason goes to the context.
    if (!texture) {
        ctx.fail(error);
        return false;
    }
    out = std::move(texture);
    return true;
}

void FieldCodec<std::shared_ptr<Texture2D>>::encode(const std::shared_ptr<Texture2D>& in, nlohmann::json& out) {
    if (in) out = in->name;
    else out = nullptr;
}

} // namespace vellorin
