// The renderer joins the drawing service's list while it is enabled on an active object.
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace vellorin {

void MeshRenderer::describe(Describe<MeshRenderer>& d) { d.field<&MeshRenderer::material>("material"); }

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

void MeshRenderer::OnEnable() { RenderSystem::of(world()).add(*this); }
void MeshRenderer::OnDisable() { RenderSystem::of(world()).remove(*this); }

} // namespace vellorin
