// Textures by name, process-wide. A name resolves, in order, to a texture the game registered in code,
// a generator registered by name (made on first use), <content>/textures/<name>.png, or a procedural
// description in <content>/textures/<name>.json. Loaded textures are kept, so every user of a name
// shares one picture. Names may have folders ("ui/scope") but never leave the textures folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/FieldCodec.h"
#include "engine/render/Texture2D.h"

namespace vellorin {

class TextureLibrary {
public:
    using Generator = std::function<std::shared_ptr<Texture2D>()>;

    static TextureLibrary& global();

    // The content folder (the one holding textures/); the game sets it at start-up.
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return root_; }

    void add(std::string name, std::shared_ptr<Texture2D> texture);
    void addGenerator(std::string name, Generator generator);

    // Null with `error` saying what was tried when nothing by that name can be had.
    std::shared_ptr<Texture2D> load(std::string_view name, std::string& error);
    bool has(std::string_view name);

    // Forgets every texture, generator and the content root (tests start from nothing).
    void clear();

private:
    std::shared_ptr<Texture2D> keep(std::string_view name, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> fromFiles(std::string_view name, std::string& error) const;

    std::filesystem::path root_ = "content";
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, Generator, std::less<>> generators_;
};

// A texture field in a scene file is its name; null means none.
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, std::shared_ptr<Texture2D>& out, FieldContext& ctx);
    static void encode(const std::shared_ptr<Texture2D>& in, nlohmann::json& out);
};

} // namespace vellorin
