// When a still camera's kept picture is reused: a moved view draws straight into the frame, the first still frame
// draws the picture whole, then only the boxes of what came, went, moved or changed its look are drawn again,
// widened along the light for what casts a shadow.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/GlKeptView.h"
#include "app/gl/GlLayerArea.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "tests/app/gl/ForwardCamera.h"

namespace vellorin {
namespace {

using Use = GlKeptView::Use;
constexpr glm::ivec2 stillScreen{1280, 720};

// Boxes a metre wide ahead of a camera at the origin looking down -z; each stands for its own renderer.
struct StillScene {
    Mesh box;
    std::vector<Material> materials = std::vector<Material>(8);
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    CameraDraw draw = testing::forwardCamera(CameraClearFlags::SolidColor);

    StillScene() {
        box.bounds = {glm::vec3(-0.5f), glm::vec3(0.5f)};
        lights.push_back({glm::normalize(glm::vec3(0.0f, -1.0f, 0.0f)), glm::vec4(1.0f), 1.0f});
        draw.lights = lights;
    }
    void add(const glm::vec3& at) {
        const auto* renderer = reinterpret_cast<const MeshRenderer*>(items.size() + 1); // an identity, never read
        items.push_back({renderer, &box, &materials[items.size()], glm::translate(glm::mat4(1.0f), at), 0.0f});
        draw.items = items;
    }
    void move(std::size_t item, const glm::vec3& to) { items[item].model = glm::translate(glm::mat4(1.0f), to); }
};

bool within(const glm::vec4& inner, const glm::vec4& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.z <= outer.x + outer.z &&
           inner.y + inner.w <= outer.y + outer.w;
}

// The box an item at `at` takes on the stillScreen, found through the same rules: what its going redraws. A second
// item far above the view keeps the view from being empty.
glm::vec4 boxAlone(const glm::vec3& at, int shadowSize = 0) {
    StillScene s;
    s.add({0.0f, 40.0f, -10.0f});
    s.add(at);
    GlKeptView kept;
    kept.plan(s.draw, stillScreen, shadowSize);
    kept.plan(s.draw, stillScreen, shadowSize);
    s.items.pop_back();
    s.draw.items = s.items;
    return kept.plan(s.draw, stillScreen, shadowSize).area;
}

TEST(GlKeptView, AStillViewIsDrawnWholeOnceThenCopied) {
    StillScene s;
    s.add({0.0f, 0.0f, -10.0f});
    GlKeptView kept;
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Direct) << "nothing is kept yet";
    const GlKeptView::Plan first = kept.plan(s.draw, stillScreen, 0);
    EXPECT_EQ(first.use, Use::Redraw);
    EXPECT_EQ(first.area, s.draw.pixelRect);
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Copy);
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Copy);
    kept.forget();
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).area, s.draw.pixelRect) << "a picture that was not kept is drawn whole";
}

// Each case changes one thing of the view between two frames; the view is then drawn straight into the frame.
TEST(GlKeptView, AViewThatChangedIsDrawnStraightIntoTheFrame) {
    const std::vector<std::pair<const char*, void (*)(StillScene&, glm::ivec2&, int&)>> changes = {
        {"view", [](StillScene& s, glm::ivec2&, int&) { s.draw.view = glm::translate(s.draw.view, {0.0f, 0.0f, 0.01f}); }},
        {"projection", [](StillScene& s, glm::ivec2&, int&) { s.draw.projection[0][0] *= 1.01f; }},
        {"viewport", [](StillScene& s, glm::ivec2&, int&) { s.draw.pixelRect.z = 640.0f; }},
        {"background", [](StillScene& s, glm::ivec2&, int&) { s.draw.backgroundColor.r = 0.5f; }},
        {"fog", [](StillScene& s, glm::ivec2&, int&) { s.draw.environment.fogEnd = 99.0f; }},
        {"light", [](StillScene& s, glm::ivec2&, int&) { s.lights[0].intensity = 0.5f; }},
        {"target", [](StillScene&, glm::ivec2& size, int&) { size.x = 640; }},
        {"shadow size", [](StillScene&, glm::ivec2&, int& shadows) { shadows = 1024; }},
    };
    for (const auto& [what, change] : changes) {
        StillScene s;
        s.add({0.0f, 0.0f, -10.0f});
        GlKeptView kept;
        glm::ivec2 size = stillScreen;
        int shadows = 0;
        kept.plan(s.draw, size, shadows);
        ASSERT_EQ(kept.plan(s.draw, size, shadows).use, Use::Redraw) << what;
        change(s, size, shadows);
        EXPECT_EQ(kept.plan(s.draw, size, shadows).use, Use::Direct) << what;
        EXPECT_EQ(kept.plan(s.draw, size, shadows).use, Use::Redraw) << what << ": still again, drawn whole";
    }
}

TEST(GlKeptView, AViewWithNothingInItIsOnlyCleared) {
    StillScene s;
    GlKeptView kept;
    for (int step = 0; step < 3; ++step) EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Direct) << step;
    s.add({0.0f, 0.0f, -10.0f});
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Redraw) << "something came into the still view";
}

TEST(GlKeptView, ACameraThatOnlyClearsDepthIsNeverKept) {
    StillScene s;
    s.draw.clearFlags = CameraClearFlags::Depth; // it draws over what the cameras before it left
    s.add({0.0f, 0.0f, -10.0f});
    GlKeptView kept;
    for (int step = 0; step < 3; ++step) EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Direct) << step;
}

TEST(GlKeptView, AMovedItemRedrawsWhereItWasAndWhereItIsOnly) {
    StillScene s;
    s.add({-3.0f, 0.0f, -10.0f});
    s.add({3.0f, 0.0f, -10.0f}); // stands still on the right
    GlKeptView kept;
    kept.plan(s.draw, stillScreen, 0);
    kept.plan(s.draw, stillScreen, 0);
    s.move(0, {-2.0f, 0.0f, -10.0f});
    const GlKeptView::Plan plan = kept.plan(s.draw, stillScreen, 0);
    ASSERT_EQ(plan.use, Use::Redraw);
    EXPECT_TRUE(within(boxAlone({-3.0f, 0.0f, -10.0f}), plan.area));
    EXPECT_TRUE(within(boxAlone({-2.0f, 0.0f, -10.0f}), plan.area));
    EXPECT_LT(plan.area.x + plan.area.z, boxAlone({3.0f, 0.0f, -10.0f}).x) << "the still box on the right is kept";
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Copy) << "it stopped again";
}

// Each case changes one item's look; only that item's box is drawn again.
TEST(GlKeptView, AChangedLookRedrawsTheItemsBox) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    const std::vector<std::pair<const char*, void (*)(Material&, const std::shared_ptr<Texture2D>&)>> changes = {
        {"colour", [](Material& m, const std::shared_ptr<Texture2D>&) { m.color.g = 0.5f; }},
        {"see-through", [](Material& m, const std::shared_ptr<Texture2D>&) { m.color.a = 0.5f; }},
        {"tiling", [](Material& m, const std::shared_ptr<Texture2D>&) { m.tiling = {2.0f, 2.0f}; }},
        {"emission", [](Material& m, const std::shared_ptr<Texture2D>&) { m.emission = glm::vec3(0.2f); }},
        {"unlit", [](Material& m, const std::shared_ptr<Texture2D>&) { m.unlit = true; }},
        {"texture", [](Material& m, const std::shared_ptr<Texture2D>& t) { m.mainTexture = t; }},
    };
    for (const auto& [what, change] : changes) {
        StillScene s;
        s.add({-3.0f, 0.0f, -10.0f});
        s.add({3.0f, 0.0f, -10.0f});
        GlKeptView kept;
        kept.plan(s.draw, stillScreen, 0);
        kept.plan(s.draw, stillScreen, 0);
        change(s.materials[1], texture);
        const GlKeptView::Plan plan = kept.plan(s.draw, stillScreen, 0);
        ASSERT_EQ(plan.use, Use::Redraw) << what;
        EXPECT_EQ(plan.area, boxAlone({3.0f, 0.0f, -10.0f})) << what;
    }
}

TEST(GlKeptView, APictureRedrawnInPlaceRedrawsTheItemsBox) {
    StillScene s;
    auto texture = std::make_shared<Texture2D>(2, 2);
    s.materials[0].mainTexture = texture;
    s.add({0.0f, 0.0f, -10.0f});
    GlKeptView kept;
    kept.plan(s.draw, stillScreen, 0);
    kept.plan(s.draw, stillScreen, 0);
    ASSERT_EQ(kept.plan(s.draw, stillScreen, 0).use, Use::Copy);
    texture->setPixel(0, 0, {255, 0, 0, 255});
    const GlKeptView::Plan plan = kept.plan(s.draw, stillScreen, 0);
    EXPECT_EQ(plan.use, Use::Redraw);
    EXPECT_EQ(plan.area, boxAlone({0.0f, 0.0f, -10.0f}));
}

TEST(GlKeptView, AnItemThatComesOrGoesRedrawsItsBox) {
    StillScene s;
    s.add({0.0f, 0.0f, -10.0f});
    GlKeptView kept;
    kept.plan(s.draw, stillScreen, 0);
    kept.plan(s.draw, stillScreen, 0);
    s.add({3.0f, 0.0f, -10.0f});
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).area, boxAlone({3.0f, 0.0f, -10.0f})) << "came";
    s.items.pop_back();
    s.draw.items = s.items;
    EXPECT_EQ(kept.plan(s.draw, stillScreen, 0).area, boxAlone({3.0f, 0.0f, -10.0f})) << "went";
}

// The light falls straight down: a moved caster redraws the ground below it, where its shadow lies; a
// see-through item casts none.
TEST(GlKeptView, ACastersBoxReachesAlongTheLightToTheFarSideOfTheScene) {
    for (const bool seeThrough : {false, true}) {
        StillScene s;
        s.materials[0].color.a = seeThrough ? 0.5f : 1.0f;
        s.add({0.0f, 2.0f, -10.0f});
        s.add({0.0f, -4.0f, -10.0f}); // the ground, below the view's middle
        GlKeptView kept;
        kept.plan(s.draw, stillScreen, 2048);
        kept.plan(s.draw, stillScreen, 2048);
        s.move(0, {0.5f, 2.0f, -10.0f});
        const GlKeptView::Plan plan = kept.plan(s.draw, stillScreen, 2048);
        ASSERT_EQ(plan.use, Use::Redraw);
        const glm::vec4 ground = boxAlone({0.0f, -4.0f, -10.0f});
        if (seeThrough) EXPECT_GT(plan.area.y, ground.y + ground.w) << "no shadow, so only its own box";
        else EXPECT_LE(plan.area.y, ground.y + ground.w) << "its shadow may fall on the ground";
        EXPECT_TRUE(within(boxAlone({0.5f, 2.0f, -10.0f}), plan.area));
    }
}

} // namespace
} // namespace vellorin
