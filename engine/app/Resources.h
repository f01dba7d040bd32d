// Packaged resources by name, as the game's components load them at run time. Textures come from the
// texture library: registered in code, a generator registered by name, or content/textures/<name>.png
// or .json. A name with nothing behind it, or behind it something that is not of the asked type (a
// mesh asked for as a texture), gives null and a log line naming it.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace vellorin {

class Texture2D;

class Resources {
public:
    template <class T>
    static std::shared_ptr<T> load(std::string_view name);

    // The content folder resources come from (the one holding textures/).
    static void setContentRoot(const std::filesystem::path& root);
};

template <>
std::shared_ptr<Texture2D> Resources::load<Texture2D>(std::string_view name);

} // namespace vellorin
