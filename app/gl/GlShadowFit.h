// Where the shadow picture is fitted: a sphere round the part of the camera's view nearer than `reach`, where
// shadows are worth their cost, with room to spare, kept while the view stays inside it so that it moves only now
// and then. A fit that keeps moving (a view carried along quickly) is not worth a kept picture of the still
// casters: until the fit has held for a while, every caster is drawn straight into the working picture.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace vellorin {

struct CameraDraw;

class GlShadowFit {
public:
    static constexpr float reach = 150.0f;
    // The sphere is this much larger than the view needs, so small turns keep it.
    static constexpr float slack = 1.25f;
    // Draws the fit must hold before a kept picture pays again.
    static constexpr std::uint64_t holdDraws = 30;

    struct Sphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };

    // Follows the view of `draw` for the light travelling along `direction` at shadow draw number `drawNumber`;
    // true when the fit moved.
    bool follow(const CameraDraw& draw, const glm::vec3& direction, std::uint64_t drawNumber);
    // Whether the near part of the view of `draw` lies inside the sphere as it stands, for the same light, however
    // much smaller it is than the sphere.
    bool covers(const CameraDraw& draw, const glm::vec3& direction) const;
    void forget() { sphere_ = {}; }
    const Sphere& sphere() const { return sphere_; }
    bool drawDirect() const { return drawDirect_; }

private:
    static Sphere needed(const CameraDraw& draw);
    bool inside(const Sphere& needed, const glm::vec3& direction) const;

    Sphere sphere_;
    glm::vec3 direction_{0.0f};
    bool drawDirect_ = false;
    std::uint64_t lastMove_ = 0;
};

} // namespace vellorin
