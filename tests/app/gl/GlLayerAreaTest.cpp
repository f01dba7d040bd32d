// Where the on-demand layer is cleared and laid over the frame: a camera that clears colour or has effects
// covers its viewport; one that only clears depth covers the screen box of the meshes its view can show, which on
// the shipped first mission is nothing for the HUD's camera.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/GlLayerArea.h"
#include "engine/Engine.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "tests/app/gl/FirstMissionCameras.h"
#include "tests/app/gl/ForwardCamera.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

struct Scene {
    Mesh box;
    Material material;
    std::vector<DrawItem> items;
    CameraDraw draw = testing::forwardCamera(CameraClearFlags::Depth);

    Scene() {
        box.bounds = {glm::vec3(-0.5f), glm::vec3(0.5f)};
    }
    void add(const glm::vec3& at) {
        items.push_back({nullptr, &box, &material, glm::translate(glm::mat4(1.0f), at), 0.0f});
        draw.items = items;
    }
};

TEST(GlLayerArea, NoMeshesAndNoClearDrawNothing) {
    Scene s;
    EXPECT_TRUE(GlLayerArea::empty(GlLayerArea::drawnBy(s.draw)));
}

TEST(GlLayerArea, AClearOrAnEffectCoversTheWholeViewport) {
    for (int variant = 0; variant < 3; ++variant) {
        Scene s;
        s.draw.pixelRect = {100.0f, 50.0f, 400.0f, 300.0f};
        if (variant == 0) s.draw.clearFlags = CameraClearFlags::SolidColor;
        if (variant == 1) s.draw.effects.nightVision = true;
        if (variant == 2) s.draw.effects.motionBlur = true;
        EXPECT_EQ(GlLayerArea::drawnBy(s.draw), s.draw.pixelRect) << variant;
    }
}

TEST(GlLayerArea, AMeshAheadCoversAPartAroundItsPlaceOnScreen) {
    Scene s;
    s.add({0.0f, 0.0f, -10.0f}); // a metre-wide box 10 m ahead, at the centre
    const glm::vec4 a = GlLayerArea::drawnBy(s.draw);
    ASSERT_FALSE(GlLayerArea::empty(a));
    EXPECT_LT(a.x, 640.0f);
    EXPECT_GT(a.x + a.z, 640.0f);
    EXPECT_LT(a.y, 360.0f);
    EXPECT_GT(a.y + a.w, 360.0f);
    EXPECT_LT(a.z * a.w, 1280.0f * 720.0f / 50.0f) << "a small part of the screen";
    s.add({3.0f, 0.0f, -10.0f}); // a second one to the right widens it
    const glm::vec4 both = GlLayerArea::drawnBy(s.draw);
    EXPECT_GT(both.x + both.z, a.x + a.z);
    EXPECT_EQ(both.x, a.x);
}

TEST(GlLayerArea, AMeshReachingBehindTheCameraCoversTheViewport) {
    Scene s;
    s.add({0.0f, 0.0f, 0.2f});
    EXPECT_EQ(GlLayerArea::drawnBy(s.draw), s.draw.pixelRect);
}

TEST(GlLayerArea, AMeshOffScreenCoversNothingAndTheAreaStaysInTheViewport) {
    Scene s;
    s.add({0.0f, 40.0f, -10.0f}); // far above the view
    EXPECT_TRUE(GlLayerArea::empty(GlLayerArea::drawnBy(s.draw)));
    Scene edge;
    edge.add({-10.2f, 0.0f, -10.0f}); // across the left edge (the view is 10.26 m to each side there)
    const glm::vec4 a = GlLayerArea::drawnBy(edge.draw);
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_GT(a.z, 0.0f);
}

// The HUD camera stands in the ground's box, which reaches behind it; its view, two centimetres deep, shows none
// of the ground, so it covers nothing and its layer is neither cleared nor laid over the frame. The player's
// camera, looking at the same meshes with the same clear, covers part of the screen.
TEST(GlLayerAreaMission, TheHudCameraOverTheFirstMissionCoversNothing) {
    testing::FirstMissionCameras mission;
    ASSERT_TRUE(mission.hud && mission.player);
    const World& world = mission.world;
    // The meshes as the frame hands them to a camera: those whose box reaches into its view.
    std::vector<DrawItem> hudItems, playerItems;
    const auto drawOf = [&world](const Camera& camera, std::vector<DrawItem>& items) {
        CameraDraw draw;
        draw.clearFlags = CameraClearFlags::Depth;
        draw.pixelRect = {0.0f, 0.0f, 1280.0f, 720.0f};
        draw.position = camera.transform().position();
        draw.view = camera.worldToCameraMatrix();
        draw.projection = camera.projectionMatrix();
        for (const auto& object : world.objects()) {
            const MeshRenderer* r = object->getComponent<MeshRenderer>();
            if (!r || !object->activeInHierarchy() || !r->mesh() || r->mesh()->indices.empty()) continue;
            const glm::mat4& model = r->transform().localToWorld();
            if (r->mesh()->bounds.transformed(model).outsideClip(draw.projection * draw.view)) continue;
            items.push_back({r, r->mesh(), &r->material, model, 0.0f});
        }
        draw.items = items;
        return draw;
    };
    const CameraDraw hudDraw = drawOf(*mission.hud, hudItems);
    ASSERT_FALSE(hudItems.empty()) << "the ground's box holds the HUD camera";
    EXPECT_TRUE(GlLayerArea::empty(GlLayerArea::drawnBy(hudDraw)));
    const glm::vec4 seen = GlLayerArea::drawnBy(drawOf(*mission.player, playerItems));
    EXPECT_FALSE(GlLayerArea::empty(seen));
}

TEST(GlLayerArea, MergingKeepsBothAndIgnoresEmptyAreas) {
    const glm::vec4 a{10, 20, 30, 40}, b{100, 5, 10, 10}, none{0, 0, 0, 0};
    EXPECT_EQ(GlLayerArea::merged(a, none), a);
    EXPECT_EQ(GlLayerArea::merged(none, b), b);
    EXPECT_EQ(GlLayerArea::merged(a, b), glm::vec4(10, 5, 100, 55));
    EXPECT_TRUE(GlLayerArea::empty(GlLayerArea::merged(none, none)));
}

} // namespace
} // namespace vellorin
