// Draws one camera's view into its part of a target: the clear its flags ask for (colour or depth), the opaque
// meshes with their materials under the directional lights (the first light casting shadows) and the scene's
// linear fog, the sky where they left room if the camera clears to the sky, then the see-through meshes blended
// without writing depth. Where the interface covers all but a round sight, the depth beside it is filled at the near
// plane first, so nothing there is shaded or covered by the sky. A camera whose view holds still keeps its picture
// and redraws only where things changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/gl/GlDrawOrder.h"
#include "app/gl/GlKeptView.h"
#include "app/gl/GlPassTimes.h"
#include "app/gl/GlProgram.h"
#include "app/gl/GlShaders.h"
#include "app/gl/GlShadowMap.h"
#include "app/gl/GlTarget.h"

namespace vellorin {

class GlMeshCache;
class GlTextureCache;
struct CameraDraw;
struct DrawItem;

class GlSceneDrawer {
public:
    GlSceneDrawer(GlMeshCache& meshes, GlTextureCache& textures, GlPassTimes& times);
    ~GlSceneDrawer();
    GlSceneDrawer(const GlSceneDrawer&) = delete;
    GlSceneDrawer& operator=(const GlSceneDrawer&) = delete;

    // The frame the next draws belong to: cameras drawn in one frame may share a shadow picture.
    void beginFrame(std::uint64_t number) { frame_ = number; }
    // `scissor`, when given, keeps the drawing (and the camera's clear) inside that part of its viewport.
    void draw(const CameraDraw& draw, const GlTarget& target, const glm::vec4* scissor = nullptr);
    // The next draws count their shown samples (not their shadows') into `query`; 0 counts none.
    void countSamplesInto(GLuint query) { samplesQuery_ = query; }
    // Texels a side of the shadow picture; 0 draws without shadows.
    void setShadowMapSize(int size);
    // The empty vertex array the full-viewport passes draw with.
    GLuint coverArray() const { return cover_; }

private:
    // Draws into `target`, only inside `area` of the viewport.
    void render(const CameraDraw& draw, const GlTarget& target, const glm::vec4& area);
    // The kept picture's part under the camera's viewport into `target`.
    void copyKept(const CameraDraw& draw, const GlTarget& target);
    void clear(const CameraDraw& draw);
    void fillBesideTheSight(const CameraDraw& draw);
    void drawSky(const CameraDraw& draw);
    bool prepareShadows(const CameraDraw& draw);
    void sortItems(const CameraDraw& draw);
    // The mesh program for one kind of surface under one number of lights.
    struct MeshVariant {
        std::unique_ptr<GlProgram> program;
        std::uint64_t cameraDraw = 0; // the camera draw its frame uniforms were last set for
    };
    enum VariantBit : unsigned { Textured = 1, Unlit = 2, Shadows = 4, Fog = 8 };
    static constexpr std::size_t kindCount = 16;

    static std::size_t slot(unsigned bits, int lights);
    static bool worthBuilding(unsigned bits, int lights);
    void build(unsigned bits, int lights);
    GlProgram& variant(unsigned bits);
    void setFrameUniforms(GlProgram& program);
    void drawItems(const std::vector<const DrawItem*>& items);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    GlPassTimes& times_;
    GLuint samplesQuery_ = 0;
    std::array<MeshVariant, kindCount * (shaders::maxLights + 1)> variants_;
    GlProgram sky_;
    GlProgram besideSight_;
    // The cameras drawn on demand (the HUD over the scope) keep shadows of their own, so the two views do not
    // take turns redrawing one picture that each could keep.
    std::array<GlShadowMap, 2> shadows_;
    GlShadowMap* shadowsInUse_ = &shadows_[0];
    GlKeptView kept_;
    GlTarget keptPicture_{true};
    // The part in sight the kept picture was drawn for.
    std::optional<glm::vec4> keptShown_;
    std::optional<glm::vec3> keptDisc_;
    bool shadowsOn_ = true;
    GLuint cover_ = 0;
    GLuint materialSampler_ = 0;
    GlDrawOrder order_;
    const CameraDraw* current_ = nullptr; // the camera being drawn
    std::uint64_t cameraDraws_ = 0;
    bool shadowsReady_ = false;
    std::optional<std::uint64_t> frame_;
};

} // namespace vellorin
