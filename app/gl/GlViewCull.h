// Which of a camera's meshes its view can show. A mesh whose box lies wholly beyond one of the view's six planes
// is out of it, and so is ground whose heights under the view all lie below it or all above it: a view a hand's
// breadth deep (the HUD's camera) sees no ground though it stands inside the ground's box, between its hills.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/Mesh.h"

namespace vellorin {

struct DrawItem;

class GlViewCull {
public:
    // Ground under a wider view than this many cells a side is not looked into: the hills under a wide view
    // span its depth anyway.
    static constexpr int groundCellsChecked = 16;

    // `toClip` takes world points into the view's clip space.
    explicit GlViewCull(const glm::mat4& toClip);
    bool outside(const DrawItem& item) const;

private:
    bool groundOutside(const DrawItem& item) const;

    glm::mat4 toClip_;
    Bounds view_; // the world box around the view
};

} // namespace vellorin
