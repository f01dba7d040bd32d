// Which meshes a camera's view can show: boxes beyond any of its six planes are left out, and so is ground whose
// heights under a shallow view all lie below it or above it; on the shipped first mission the HUD's camera,
// a couple of centimetres deep, sees none of the ground the player's camera stands over.
#include <gtest/gtest.h>


#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/GlViewCull.h"
#include "engine/Engine.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "tests/app/gl/FirstMissionCameras.h"
#include "tests/app/gl/ForwardCamera.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

const glm::mat4 whole(1.0f);

TEST(GlViewCull, BoxesBeyondAnyOfTheSixPlanesAreOut) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool outside;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, false},     {"behind", {0, 0, 10}, true},      {"left", {-40, 0, -10}, true},
        {"right", {40, 0, -10}, true},     {"above", {0, 30, -10}, true},     {"below", {0, -30, -10}, true},
        {"past the far plane", {0, 0, -120}, true}, {"across the near plane", {0, 0, 0}, false},
    };
    const GlViewCull cull(testing::forwardCamera(CameraClearFlags::Skybox), whole);
    Mesh mesh;
    mesh.bounds = {glm::vec3(-1.0f), glm::vec3(1.0f)};
    const Material material;
    for (const Case& c : cases) {
        const DrawItem item{nullptr, &mesh, &material, glm::translate(glm::mat4(1.0f), c.at), 0.0f};
        EXPECT_EQ(cull.outside(item), c.outside) << c.name;
    }
}

class GlViewCullGround : public ::testing::Test {
protected:
    GlViewCullGround() {
        GameObject& object = world.createObject("Ground");
        object.transform().setPosition({-50.0f, 0.0f, -50.0f});
        terrain = &object.addComponent<Terrain>();
        terrain->size = {100.0f, 10.0f, 100.0f};
        terrain->resolution = 33;                 // cells 3.125 a side
        terrain->heights.assign(33 * 33, 0.2f);   // flat at y = 2
        terrain->heights[16 * 33 + 16] = 0.9f;    // but for a peak at the middle, 9 high
        terrain->rebuild();
        object.addComponent<MeshRenderer>();
    }
    // A few centimetres over the slope down from the peak towards +z.
    glm::vec3 slope() const { return {0.3f, terrain->sampleHeight(0.3f, 2.0f) + 0.05f, 2.0f}; }
    DrawItem item() const {
        const MeshRenderer* renderer = terrain->getComponent<MeshRenderer>();
        return {renderer, terrain->mesh().get(), &renderer->material, terrain->transform().localToWorld(), 0.0f};
    }
    // A view from `eye` along `ahead`, `near` .. `far` deep.
    static CameraDraw view(const glm::vec3& eye, const glm::vec3& ahead, float near, float far) {
        CameraDraw draw;
        draw.position = eye;
        draw.view = glm::lookAtRH(eye, eye + ahead, glm::vec3(0, 1, 0));
        draw.projection = glm::perspectiveRH_NO(glm::radians(60.0f), 16.0f / 9.0f, near, far);
        return draw;
    }

    World world;
    Terrain* terrain = nullptr;
};

TEST_F(GlViewCullGround, AShallowViewSeesGroundOnlyWhereItReachesTheGround) {
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::vec3 ahead;
        float near, far;
        bool outside;
    };
    const glm::vec3 level(0, 0, -1), down(0, -1, -0.3f), lowered(0, -0.5f, -1);
    const Case cases[] = {
        {"a hand's breadth, over flat ground", {20, 3.8f, 20}, level, 0.01f, 0.02f, true},
        {"a hand's breadth, under the ground", {20, 1.0f, 20}, level, 0.01f, 0.02f, true},
        {"a hand's breadth, inside the peak", {0, 5.0f, 1}, level, 0.01f, 0.02f, true},
        {"a hand's breadth, facing the peak's slope", slope(), level, 0.01f, 0.5f, false},
        {"a hand's breadth, backing on to the slope", slope(), -level, 0.01f, 0.5f, true},
        {"a hand's breadth, touching the ground", {20, 2.005f, 20}, down, 0.001f, 0.02f, false},
        {"deep enough to reach the ground", {20, 3.8f, 20}, lowered, 0.1f, 10.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlViewCull(view(c.eye, c.ahead, c.near, c.far), whole).outside(item()), c.outside) << c.name;
}

// A view over more cells than are looked into keeps the ground, even a thin one over flat ground inside the
// box the peak gives it.
TEST_F(GlViewCullGround, AWideViewKeepsTheGroundUnchecked) {
    const auto thinSlab = [](float halfWidth) {
        CameraDraw draw;
        draw.position = {0, 5, 30};
        draw.view = glm::lookAtRH(draw.position, glm::vec3(0, 5, 29), glm::vec3(0, 1, 0));
        draw.projection = glm::orthoRH_NO(-halfWidth, halfWidth, -0.5f, 0.5f, 0.1f, 0.5f);
        return draw;
    };
    const float cell = 100.0f / 32.0f;
    EXPECT_TRUE(GlViewCull(thinSlab(0.45f * cell * GlViewCull::groundCellsChecked), whole).outside(item()));
    EXPECT_FALSE(GlViewCull(thinSlab(0.55f * cell * GlViewCull::groundCellsChecked), whole).outside(item()));
}

TEST(GlViewCullMission, TheHudCameraSeesNoGroundWhereThePlayerCameraDoes) {
    testing::FirstMissionCameras mission;
    GameObject* ground = mission.world.find("Terrain");
    ASSERT_TRUE(ground);
    ASSERT_TRUE(mission.hud && mission.player);
    const auto* renderer = ground->getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && ground->getComponent<Terrain>());
    const DrawItem item{renderer, renderer->mesh(), &renderer->material, ground->transform().localToWorld(), 0.0f};
    const auto viewOf = [](const Camera& camera) {
        CameraDraw draw;
        draw.position = camera.transform().position();
        draw.view = camera.worldToCameraMatrix();
        draw.projection = camera.projectionMatrix();
        return draw;
    };
    EXPECT_TRUE(GlViewCull(viewOf(*mission.hud), whole).outside(item));
    EXPECT_FALSE(GlViewCull(viewOf(*mission.player), whole).outside(item));
}

} // namespace
} // namespace vellorin
