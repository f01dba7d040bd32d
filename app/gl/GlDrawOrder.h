// The order a camera's meshes are drawn in. Opaque ones nearest first (by the nearest point of their box), so
// hidden surfaces fail the depth test before they are shaded; ground, terrain and other meshes wider than they
// are far away go after every smaller one: they fill most of the view, so drawn last they shade only what the
// props in front of them left uncovered. See-through ones keep the far-to-near order they come in.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace vellorin {

struct DrawItem;

class GlDrawOrder {
public:
    void clear();
    void add(const DrawItem& item, const glm::vec3& camera);
    // Puts what was added since `clear` in drawing order.
    void finish();
    const std::vector<const DrawItem*>& opaque() const { return opaque_; }
    const std::vector<const DrawItem*>& seeThrough() const { return seeThrough_; }

private:
    struct Ordered {
        bool ground = false;   // wider than it is far away: drawn after the rest
        float distance = 0.0f; // from the camera to the nearest point of its box
        const DrawItem* item = nullptr;
    };
    std::vector<Ordered> ordered_;
    std::vector<const DrawItem*> opaque_; // reused from camera to camera
    std::vector<const DrawItem*> seeThrough_;
};

} // namespace vellorin
