// The first light's shadows: a depth picture of the scene seen along the light, fitted around the part of the
// camera's view nearer than `reach`, where shadows are worth their cost. Steady under camera motion: the fit is a
// sphere and moves in whole texels.
#pragma once

#include <span>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/gl/GlProgram.h"

namespace vellorin {

class GlMeshCache;
struct CameraDraw;
struct DrawItem;

class GlShadowMap {
public:
    static constexpr int defaultSize = 2048;
    static constexpr float reach = 150.0f;

    explicit GlShadowMap(int size = defaultSize);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Renders the opaque items' depth for the light travelling along `direction`. Leaves its own framebuffer bound.
    void render(const CameraDraw& draw, const glm::vec3& direction, GlMeshCache& meshes);
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    GLuint texture() const { return depth_; }
    // Texels a side; a new size takes a new depth picture, drawn at the next render.
    int size() const { return size_; }
    void resize(int size);
    bool ready() const { return fbo_ != 0; }

private:
    glm::mat4 fit(const CameraDraw& draw, const glm::vec3& direction) const;

    GlProgram program_;
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    glm::mat4 lightViewProjection_{1.0f};
};

} // namespace vellorin
