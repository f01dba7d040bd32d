// Recording of draw calls for headless runs.
#include "engine/render/NullRenderBackend.h"

#include "engine/base/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace vellorin {

// Records frames instead of drawing them: beginFrame opens a record, drawCamera appends to it, and
// present moves it to the last-frame slot and leaves an empty one. The counters run on across
// frames.
std::vector<std::string> NullRenderBackend::FrameRecord::cameraNames() const {
    std::vector<std::string> names;
    for (const CameraRecord& c : cameras) names.push_back(c.camera);
    return names;
}

void NullRenderBackend::beginFrame(const FrameInfo& frame) {
    current_ = {};
    current_.frame = frame.frame;
    ++framesBegun_;
}

void NullRenderBackend::drawCamera(const CameraDraw& draw) {
    CameraRecord record{std::string(draw.cameraName), draw.depth, draw.onDemand, draw.clearFlags, {},
                        draw.lights.size(), draw.effects, draw.shownRect, draw.shownDisc};
    // Names are stored as strings, not object pointers, so a record can be read after the objects
    // are gone.
    for (const DrawItem& item : draw.items) record.objects.push_back(item.renderer->gameObject().name());
    current_.cameras.push_back(std::move(record));
    ++camerasDrawn_;
}

void NullRenderBackend::present() {
    last_ = std::move(current_);
    current_ = {};
    ++framesPresented_;
}

} // namespace vellorin
