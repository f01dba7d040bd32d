// The first light's shadows: a depth picture of the scene seen along the light, fitted around the near part of
// the camera's view (GlShadowFit), in whole texels.
// Casters that have kept still for a while are drawn once into a picture of their own, kept between frames
// while the fit holds; one that settles later is drawn over it, and where one of them moves, goes or changes
// only its part of the kept picture is drawn again (all of it when many change at once). The working picture is
// the kept one with the casters that move (soldiers, vehicles, falling bodies) drawn over it; each frame only the
// texels the movers covered the frame before are copied back from the kept one before they are drawn again.
// A second camera drawn in the same frame (the bullet's own close-up camera riding on the one that follows it)
// whose near part lies inside the fit takes the picture as it is, when every caster it sees is drawn there.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <glm/vec3.hpp>

#include "app/gl/GlProgram.h"
#include "app/gl/GlShadowFit.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GlMeshCache;
class MeshRenderer;
struct CameraDraw;
struct DrawItem;
struct Mesh;

class GlShadowMap {
public:
    static constexpr int defaultSize = 2048;
    // Draws of the shadow picture a caster must keep still for before it joins the kept picture.
    static constexpr std::uint64_t settleDraws = 30;
    // Kept casters that may change in one draw before the whole kept picture is drawn again rather than their parts.
    static constexpr std::size_t repairAtMost = 8;

    explicit GlShadowMap(int size = defaultSize);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Renders the opaque items' depth for the light travelling along `direction` in frame `frame` (none: a draw
    // on its own, never sharing a picture). Leaves its own framebuffer bound.
    void render(const CameraDraw& draw, const glm::vec3& direction, GlMeshCache& meshes,
                std::optional<std::uint64_t> frame = std::nullopt);
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    GLuint texture() const { return depth_.texture; }
    // Texels a side; a new size takes a new depth picture, drawn at the next render.
    int size() const { return size_; }
    void resize(int size);
    bool ready() const { return depth_.framebuffer != 0 && still_.framebuffer != 0; }
    // How often the kept picture of the still casters was drawn (for benchmarks and tests).
    std::uint64_t stillRedraws() const { return stillRedraws_; }
    // How often the working picture was drawn in any way, and how often from a clear with every caster.
    std::uint64_t draws() const { return draws_; }
    std::uint64_t directDraws() const { return directDraws_; }

private:
    struct Picture {
        GLuint texture = 0;
        GLuint framebuffer = 0;
    };
    // What a caster looked like when last seen, and since when.
    struct Seen {
        glm::mat4 model{1.0f};
        const Mesh* mesh = nullptr;
        std::uint64_t stillSince = 0;
        std::uint64_t lastSeen = 0;
    };
    // A caster in the kept picture, as it was drawn there.
    struct Kept {
        Ref<const MeshRenderer> renderer;
        const MeshRenderer* key = nullptr; // in keptIndex_, even once the renderer is gone
        glm::mat4 model{1.0f};
        const Mesh* mesh = nullptr;
        glm::ivec4 texels{0}; // what it covers in the kept picture
    };

    static Picture makePicture();
    static void freePicture(Picture& picture);
    void sizePicture(const Picture& picture) const;
    glm::mat4 matrixFor(const GlShadowFit::Sphere& sphere, const glm::vec3& direction) const;
    void track(const CameraDraw& draw);
    static bool stillThere(const Kept& kept);
    void repairKept(GlMeshCache& meshes);
    void forgetKept(std::size_t index);
    bool settled(const DrawItem& item) const;
    bool alreadyDrawn(const CameraDraw& draw, const glm::vec3& direction, std::optional<std::uint64_t> frame) const;
    bool inPicture(const DrawItem& item) const;
    void drawStill(const std::vector<const DrawItem*>& casters, GlMeshCache& meshes);
    void joinSettled(const std::vector<const DrawItem*>& casters, GlMeshCache& meshes);
    void keep(const DrawItem& item, GlMeshCache& meshes);
    void drawAll(GlMeshCache& meshes);
    void startPass(const Picture& into);
    void drawCaster(const DrawItem& item, GlMeshCache& meshes);
    void forgetUnseen();
    glm::ivec4 texelsOf(const DrawItem& item) const;
    void restore(const glm::ivec4& area);

    GlProgram program_;
    Picture depth_;
    Picture still_;
    int size_ = 0;
    glm::mat4 lightViewProjection_{1.0f};
    GlShadowFit fit_;
    bool stillValid_ = false;
    std::uint64_t draws_ = 0;
    std::uint64_t stillRedraws_ = 0;
    std::uint64_t directDraws_ = 0;
    std::optional<std::uint64_t> drawnFrame_; // the frame the working picture was last drawn in
    std::unordered_map<const MeshRenderer*, Seen> seen_;
    std::vector<Kept> kept_;
    std::unordered_map<const MeshRenderer*, std::size_t> keptIndex_;
    std::vector<const DrawItem*> casters_; // this render's, reused
    std::vector<glm::ivec4> moved_;        // texels the movers were drawn over in the working picture
    std::vector<const MeshRenderer*> drawnOver_; // drawn into the working picture itself, sorted
    std::vector<std::size_t> changed_;           // this render's kept casters no longer as they were, reused
};

} // namespace vellorin
