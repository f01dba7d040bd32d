// Resource look-up by name, with a log line for each name that gives nothing.
#include "engine/app/Resources.h"

#include "engine/base/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace vellorin {

template <>
std::shared_ptr<Texture2D> Resources::load<Texture2D>(std::string_view name) {
    std::string error;
    if (auto texture = TextureLibrary::global().load(name, error)) return texture;
    if (MeshLibrary::global().find(name))
        error = "the name is a mesh's, not a texture's";
    Log::warning("Resources.Load: no texture \"" + std::string(name) + "\": " + error);
    return nullptr;
}

void Resources::setContentRoot(const std::filesystem::path& root) { TextureLibrary::global().setContentRoot(root); }

} // namespace vellorin
