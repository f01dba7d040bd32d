// Dresses its object with a packaged texture chosen by name in the scene: when the object is created the
// texture is loaded and becomes the main texture of the object's renderer. A name that gives no texture
// leaves the renderer without one.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Component.h"

namespace vellorin {

class Texture2D;

class LoadFromResouces : public Component {
public:
    static void describe(Describe<LoadFromResouces>& d);

    std::string nameOfTexture;
    std::shared_ptr<Texture2D> Mytexture; // the loaded texture; none when the name gave none

    void Awake() override;
};

} // namespace vellorin
