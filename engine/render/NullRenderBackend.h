// A backend that draws nothing and remembers what it was asked to draw: per camera its name, depth,
// whether it was on demand, the objects that survived culling, the effects that were on and the part shown. Keeps
// only the frame in progress and the last presented one, so long headless runs stay small.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vellorin {

class NullRenderBackend : public RenderBackend {
public:
    struct CameraRecord {
        std::string camera;
        float depth = 0.0f;
        bool onDemand = false;
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        std::vector<std::string> objects; // names of the drawn objects, in draw order
        std::size_t lights = 0;
        CameraEffects effects;
        std::optional<glm::vec4> shownRect;
        std::optional<glm::vec3> shownDisc;
    };
    struct FrameRecord {
        std::uint64_t frame = 0;
        std::vector<CameraRecord> cameras;
        std::vector<std::string> cameraNames() const;
    };

    void beginFrame(const FrameInfo& frame) override;
    void drawCamera(const CameraDraw& draw) override;
    void present() override;

    const FrameRecord& current() const { return current_; }
    const FrameRecord& lastPresented() const { return last_; }
    std::uint64_t framesBegun() const { return framesBegun_; }
    std::uint64_t framesPresented() const { return framesPresented_; }
    std::uint64_t camerasDrawn() const { return camerasDrawn_; }

private:
    FrameRecord current_;
    FrameRecord last_;
    std::uint64_t framesBegun_ = 0;
    std::uint64_t framesPresented_ = 0;
    std::uint64_t camerasDrawn_ = 0;
};

} // namespace vellorin
