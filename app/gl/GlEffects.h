// The camera image effects, applied to a camera's part of the picture right after it is drawn: night vision
// (one tinted brightness channel, amplified, with moving grain and darkened edges) and motion blur (the picture
// mixed with what this camera showed the frame before, so fast motion leaves trails). Through a round sight only
// its disc is worked on: the interface covers the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/gl/GlProgram.h"
#include "app/gl/GlTarget.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Camera;
struct CameraDraw;
struct CameraEffects;

class GlEffects {
public:
    explicit GlEffects(GLuint coverArray);
    ~GlEffects();
    GlEffects(const GlEffects&) = delete;
    GlEffects& operator=(const GlEffects&) = delete;

    void apply(const CameraDraw& draw, double realTime, std::uint64_t frame, const GlTarget& target);
    // Lays `layer`, whose colours are already multiplied by their coverage, over the whole of `onto`.
    // Only `area` (pixels from the bottom left) is laid over: the rest of the layer is known to be clear.
    void composite(const GlTarget& layer, const GlTarget& onto, const glm::vec4& area);
    // Trails end when a camera misses a frame: its history is dropped.
    void forgetUnused(std::uint64_t frame);

private:
    void setEffectUniforms(GlProgram& program, const CameraEffects& fx, double realTime, glm::vec2 pixels,
                           bool blur);

    struct History {
        std::unique_ptr<GlTarget> picture;
        std::uint64_t frame = 0;
        bool filled = false;
        Ref<const Camera> owner; // a new camera made where a removed one lived starts without its trails
    };

    GlProgram program_;
    GlProgram inSight_; // the same effects drawn over a round sight only
    GLuint cover_;
    GLuint sampler_ = 0;
    GlTarget scratch_{false};
    std::unordered_map<const Camera*, History> histories_;
};

} // namespace vellorin
