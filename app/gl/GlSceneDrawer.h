// Draws one camera's view into its part of a target: the clear its flags ask for (colour or depth), the opaque
// meshes with their materials under the directional lights (the first light casting shadows) and the scene's
// linear fog, the sky where they left room if the camera clears to the sky, then the see-through meshes blended
// without writing depth.
#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "app/gl/GlProgram.h"
#include "app/gl/GlShadowMap.h"

namespace vellorin {

class GlMeshCache;
class GlTarget;
class GlTextureCache;
struct CameraDraw;
struct DrawItem;

class GlSceneDrawer {
public:
    GlSceneDrawer(GlMeshCache& meshes, GlTextureCache& textures);
    ~GlSceneDrawer();
    GlSceneDrawer(const GlSceneDrawer&) = delete;
    GlSceneDrawer& operator=(const GlSceneDrawer&) = delete;

    void draw(const CameraDraw& draw, const GlTarget& target);
    // Texels a side of the shadow picture; 0 draws without shadows.
    void setShadowMapSize(int size);
    // The empty vertex array the full-viewport passes draw with.
    GLuint coverArray() const { return cover_; }

private:
    void clear(const CameraDraw& draw);
    void drawSky(const CameraDraw& draw);
    bool prepareShadows(const CameraDraw& draw);
    void sortItems(const CameraDraw& draw);
    void setFrameUniforms(const CameraDraw& draw, bool shadows);
    void drawItems(const std::vector<const DrawItem*>& items);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    GlProgram mesh_;
    GlProgram sky_;
    GlShadowMap shadows_;
    bool shadowsOn_ = true;
    GLuint cover_ = 0;
    GLuint materialSampler_ = 0;
    std::vector<const DrawItem*> opaque_;     // this camera's, reused from camera to camera
    std::vector<const DrawItem*> seeThrough_;
};

} // namespace vellorin
