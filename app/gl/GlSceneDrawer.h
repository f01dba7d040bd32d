// Draws one camera's view into its part of a target: the clear its flags ask for (sky, colour or depth only),
// then the meshes with their materials under the directional lights, the first light casting shadows, and the
// scene's linear fog. Opaque items come first as the drawing service sorted them, then the see-through ones
// blended without writing depth.
#pragma once

#include <epoxy/gl.h>

#include "app/gl/GlProgram.h"
#include "app/gl/GlShadowMap.h"

namespace vellorin {

class GlMeshCache;
class GlTarget;
class GlTextureCache;
struct CameraDraw;

class GlSceneDrawer {
public:
    GlSceneDrawer(GlMeshCache& meshes, GlTextureCache& textures);
    ~GlSceneDrawer();
    GlSceneDrawer(const GlSceneDrawer&) = delete;
    GlSceneDrawer& operator=(const GlSceneDrawer&) = delete;

    void draw(const CameraDraw& draw, const GlTarget& target);
    // The empty vertex array the full-viewport passes draw with.
    GLuint coverArray() const { return cover_; }

private:
    void clear(const CameraDraw& draw);
    void drawSky(const CameraDraw& draw);
    bool prepareShadows(const CameraDraw& draw);
    void setFrameUniforms(const CameraDraw& draw, bool shadows);
    void drawItems(const CameraDraw& draw);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    GlProgram mesh_;
    GlProgram sky_;
    GlShadowMap shadows_;
    GLuint cover_ = 0;
    GLuint materialSampler_ = 0;
};

} // namespace vellorin
