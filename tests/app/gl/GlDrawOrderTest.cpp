// The order a camera's meshes are drawn in: props nearest first by the nearest point of their box, meshes wider
// than they are far away (the ground the camera stands over) after them, see-through ones as they came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/GlDrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {
namespace {

struct Placed {
    std::string name;
    glm::vec3 at;
    glm::vec3 size;
    bool seeThrough = false;
};

// Each item gets a mesh of its own size, so the names can be read back from the order.
class DrawOrderScene {
public:
    explicit DrawOrderScene(const std::vector<Placed>& placed) : placed_(placed) {
        seeThrough_.color.a = 0.5f;
        meshes_.resize(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            meshes_[i].bounds = {-0.5f * placed[i].size, 0.5f * placed[i].size};
            items_.push_back({nullptr, &meshes_[i], placed[i].seeThrough ? &seeThrough_ : &opaque_,
                              glm::translate(glm::mat4(1.0f), placed[i].at), 0.0f});
        }
    }
    std::pair<std::vector<std::string>, std::vector<std::string>> order(const glm::vec3& camera) {
        GlDrawOrder order;
        order.clear();
        for (const DrawItem& item : items_) order.add(item, camera);
        order.finish();
        return {names(order.opaque()), names(order.seeThrough())};
    }

private:
    std::vector<std::string> names(const std::vector<const DrawItem*>& drawn) const {
        std::vector<std::string> out;
        for (const DrawItem* item : drawn) out.push_back(placed_[static_cast<std::size_t>(item - items_.data())].name);
        return out;
    }
    std::vector<Placed> placed_;
    Material opaque_, seeThrough_;
    std::vector<Mesh> meshes_;
    std::vector<DrawItem> items_;
};

using Names = std::vector<std::string>;

TEST(GlDrawOrder, PropsGoNearestFirstAndTheGroundUnderTheCameraLast) {
    DrawOrderScene scene({{"ground", {0, -1, 0}, {400, 1, 400}},
                          {"far crate", {0, 0, -60}, {1, 1, 1}},
                          {"near crate", {0, 0, -10}, {1, 1, 1}},
                          {"long wall", {0, 0, -40}, {60, 3, 1}},
                          {"glass", {0, 0, -5}, {1, 1, 1}, true},
                          {"smoke", {0, 0, -30}, {2, 2, 2}, true}});
    const auto [opaque, seeThrough] = scene.order({0, 2, 0});
    EXPECT_EQ(opaque, (Names{"near crate", "long wall", "far crate", "ground"}));
    EXPECT_EQ(seeThrough, (Names{"glass", "smoke"})) << "see-through meshes keep the order they came in";
}

TEST(GlDrawOrder, ABigMeshFarAwayIsAPropAndTheNearestPointOfABoxCounts) {
    // The hill is larger than any crate but far off, so it is ordered by distance; the long wall's centre is
    // farther than the crate but its near end is closer.
    DrawOrderScene scene({{"hill", {0, 0, -300}, {100, 40, 100}},
                          {"crate", {0, 0, -20}, {1, 1, 1}},
                          {"long wall", {5, 0, -30}, {1, 3, 44}}});
    EXPECT_EQ(scene.order({0, 0, 0}).first, (Names{"long wall", "crate", "hill"}));
}

} // namespace
} // namespace vellorin
