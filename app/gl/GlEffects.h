// The camera image effects, applied to a camera's part of the picture right after it is drawn: night vision
// (one tinted brightness channel, amplified, with moving grain and darkened edges) and motion blur (the picture
// mixed with what this camera showed the frame before, so fast motion leaves trails).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec4.hpp>

#include "app/gl/GlProgram.h"
#include "app/gl/GlTarget.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Camera;
struct CameraDraw;

class GlEffects {
public:
    explicit GlEffects(GLuint coverArray);
    ~GlEffects();
    GlEffects(const GlEffects&) = delete;
    GlEffects& operator=(const GlEffects&) = delete;

    // Whether `draw` has an image effect to apply.
    static bool wanted(const CameraDraw& draw);
    // Where a camera's scene is drawn: a camera with effects whose clear fills its viewport draws into the scratch
    // picture the effect reads, which saves copying its part of `target` there; others draw into `target`.
    const GlTarget& sceneTarget(const CameraDraw& draw, const GlTarget& target);
    // The effects of `draw`, read from its part of `drawn` (as sceneTarget chose), written to the same part of
    // `target`.
    void apply(const CameraDraw& draw, double realTime, std::uint64_t frame, const GlTarget& drawn,
               const GlTarget& target);
    // Lays `layer`, whose colours are already multiplied by their coverage, over the whole of `onto`.
    // Only `area` (pixels from the bottom left) is laid over: the rest of the layer is known to be clear.
    void composite(const GlTarget& layer, const GlTarget& onto, const glm::vec4& area);
    // Trails end when a camera misses a frame: its history is dropped.
    void forgetUnused(std::uint64_t frame);

private:
    struct History {
        std::unique_ptr<GlTarget> picture;
        std::uint64_t frame = 0;
        bool filled = false;
        Ref<const Camera> owner; // a new camera made where a removed one lived starts without its trails
    };

    enum ProgramBit : unsigned { NightVisionBit = 1, BlurBit = 2 };
    std::array<std::unique_ptr<GlProgram>, 4> programs_;
    GLuint cover_;
    GLuint sampler_ = 0;
    GlTarget scratch_{true}; // its depth serves the scenes drawn straight into it
    std::unordered_map<const Camera*, History> histories_;
};

} // namespace vellorin
