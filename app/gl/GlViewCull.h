// Which of a camera's meshes its view can show. A mesh whose box lies wholly beyond one of the view's six planes
// is out of it. So is ground of which no triangle under the view both crosses the view and faces the eye (its
// back faces are not drawn): a view a hand's breadth deep (the HUD's camera, at the foot of the player) sees no
// ground though it stands inside the ground's box.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace vellorin {

struct CameraDraw;
struct DrawItem;

class GlViewCull {
public:
    // Ground under a wider view than this many cells a side is not looked into: a wide view sees ground anyway.
    static constexpr int groundCellsChecked = 16;

    // A plane the eye lies this close to, in heights of the view's near end, shows as a band under a pixel.
    static constexpr float edgeOn = 1.0f / 2048.0f;

    // The view of `draw`, narrowed by `narrowing` (clip space to clip space) to a part of its picture.
    GlViewCull(const CameraDraw& draw, const glm::mat4& narrowing);
    bool outside(const DrawItem& item) const;

private:
    bool groundOutside(const DrawItem& item) const;
    // No part of the triangle (world corners) can be drawn into the view.
    bool unseen(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const;

    glm::mat4 toClip_;
    glm::vec4 eye_; // where the view is seen from; for a view without perspective, the way back along it (w 0)
    float edgeOnHeight_ = 0.0f;
    std::array<glm::vec3, 8> corners_; // of the view, in the world
    Bounds view_;                      // the world box around the view
};

} // namespace vellorin
