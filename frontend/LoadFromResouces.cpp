// Texture by name onto the object's renderer.
#include "frontend/LoadFromResouces.h"

#include "engine/app/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace vellorin {

// Loads the named texture once, in Awake, and hangs it on the renderer's material. The load comes
// before the renderer check, so Mytexture is set even on an object that has no renderer and only
// gets the logged error.
void LoadFromResouces::describe(Describe<LoadFromResouces>& d) {
    d.field<&LoadFromResouces::nameOfTexture>("nameOfTexture");
}

void LoadFromResouces::Awake() {
    Mytexture = Resources::load<Texture2D>(nameOfTexture);
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) {
        Log::error("LoadFromResouces on \"" + gameObject().name() + "\": nameOfTexture \"" + nameOfTexture +
                   "\" has no renderer to go on");
        return;
    }
    renderer->material.mainTexture = Mytexture;
}

} // namespace vellorin
