// The shadow picture drawn by the real OpenGL renderer (Mesa's software GL under a private X server): however it
// came about (kept still casters with the movers over them, casters joining the kept picture as they settle, a
// second camera in the same frame taking the picture as it is), it holds the same depths as a picture drawn
// from scratch with every caster, and the kept picture is drawn again only when it has to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/GameWindow.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlShadowMap.h"
#include "engine/base/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/app/PrivateDisplay.h"
#include "tests/app/gl/HiddenGlWindow.h"
#include "tests/app/gl/ForwardCamera.h"

namespace vellorin::shadow_map_test {
namespace {

constexpr int size = 256;
const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -1.0f, -0.2f));

class GlShadowMapTest : public app_test::OnPrivateDisplay<> {
protected:
    void SetUp() override {
        OnPrivateDisplay::SetUp();
        if (IsSkipped()) return;
        std::string error;
        window_ = testing::openHiddenGlWindow(error);
        if (!window_) GTEST_SKIP() << error;
        meshes_ = std::make_unique<GlMeshCache>();
        // A floor under the view and three boxes on it, 10 to 30 m ahead.
        addBox("Floor", {0.0f, -3.0f, -30.0f}, {60.0f, 1.0f, 80.0f});
        for (int i = 0; i < 3; ++i)
            addBox("Box" + std::to_string(i), {-6.0f + 6.0f * static_cast<float>(i), -1.5f, -10.0f - 10.0f * i},
                   {2.0f, 2.0f, 2.0f});
    }
    void TearDown() override {
        meshes_.reset();
        window_.reset();
        OnPrivateDisplay::TearDown();
    }

    void addBox(const std::string& name, glm::vec3 at, glm::vec3 scale) {
        GameObject& box = world_.createObject(name);
        box.transform().setPosition(at);
        box.transform().setLocalScale(scale);
        box.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeBox());
        box.addComponent<MeshRenderer>();
        objects_.push_back(&box);
    }
    void move(std::size_t object, glm::vec3 by) {
        Transform& t = objects_[object]->transform();
        t.setPosition(t.position() + by);
    }
    // What the camera sees this frame: the objects in `shown` (all when empty) that are switched on, where they
    // stand now.
    std::vector<DrawItem> items(const std::vector<std::size_t>& shown = {}) const {
        std::vector<DrawItem> out;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (!shown.empty() && std::find(shown.begin(), shown.end(), i) == shown.end()) continue;
            if (!objects_[i]->activeInHierarchy()) continue;
            const MeshRenderer* r = objects_[i]->getComponent<MeshRenderer>();
            out.push_back({r, r->mesh(), &r->material, objects_[i]->transform().localToWorld(), 0.0f});
        }
        return out;
    }
    static CameraDraw view(const std::vector<DrawItem>& items, float far = 100.0f) {
        CameraDraw draw = testing::forwardCamera(CameraClearFlags::Skybox);
        draw.projection = glm::perspectiveRH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, far);
        draw.items = items;
        return draw;
    }
    static std::vector<float> depths(const GlShadowMap& map) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture(), 0);
        std::vector<float> out(static_cast<std::size_t>(size * size));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
        glDeleteFramebuffers(1, &framebuffer);
        return out;
    }
    // The same view drawn once, from a clear, into a fresh picture with the same fit.
    std::vector<float> fromScratch(const CameraDraw& draw) {
        GlShadowMap fresh(size);
        fresh.render(draw, sun, *meshes_, 1);
        EXPECT_EQ(fresh.directDraws(), 1u);
        return depths(fresh);
    }
    static int differing(const std::vector<float>& a, const std::vector<float>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
        return count;
    }
    static int shadowed(const std::vector<float>& picture) {
        int count = 0;
        for (float d : picture) count += d < 1.0f;
        return count;
    }

    World world_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::vector<GameObject*> objects_;
};

// The first box walks on, the second stops after a while, the rest stand: the picture is kept once, the second
// box is drawn over it when it has settled, and the walker over that.
TEST_F(GlShadowMapTest, SettledCastersJoinTheKeptPictureWithoutRedrawingIt) {
    GlShadowMap map(size);
    std::vector<DrawItem> seen;
    for (std::uint64_t frame = 1; frame <= 4 * GlShadowMap::settleDraws; ++frame) {
        move(1, {0.02f, 0.0f, 0.0f});
        if (frame < 2 * GlShadowMap::settleDraws) move(2, {0.0f, 0.0f, 0.02f});
        seen = items();
        map.render(view(seen), sun, *meshes_, frame);
    }
    const std::vector<float> picture = depths(map);
    EXPECT_GT(shadowed(picture), 0);
    EXPECT_EQ(differing(picture, fromScratch(view(seen))), 0);
    EXPECT_EQ(map.stillRedraws(), 1u) << "the casters that settled were drawn over the kept picture";
}

struct Change {
    const char* what;
    std::function<void(GameObject&)> apply;
};
void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

class GlShadowMapKeptChange : public GlShadowMapTest, public ::testing::WithParamInterface<Change> {};

// Everything stands until it is kept; then the second box changes and the view stays: only its part of the kept
// picture is drawn again, and the picture is as if drawn from scratch.
TEST_P(GlShadowMapKeptChange, OnlyThePartOfTheChangedCasterIsDrawnAgain) {
    GlShadowMap map(size);
    std::vector<DrawItem> seen;
    for (std::uint64_t frame = 1; frame <= 3 * GlShadowMap::settleDraws; ++frame) {
        if (frame == 2 * GlShadowMap::settleDraws) GetParam().apply(*objects_[2]);
        seen = items();
        map.render(view(seen), sun, *meshes_, frame);
        if (frame == 2 * GlShadowMap::settleDraws) {
            EXPECT_EQ(differing(depths(map), fromScratch(view(seen))), 0) << "right after the change";
        }
    }
    EXPECT_EQ(differing(depths(map), fromScratch(view(seen))), 0);
    EXPECT_EQ(map.stillRedraws(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GlShadowMapKeptChange,
    ::testing::Values(
        Change{"Moves",
               [](GameObject& box) { box.transform().setPosition(box.transform().position() + glm::vec3(3, 0, 0)); }},
        Change{"IsSwitchedOff", [](GameObject& box) { box.setActive(false); }},
        Change{"TurnsSeeThrough",
               [](GameObject& box) { box.getComponent<MeshRenderer>()->material.color.a = 0.5f; }}),
    [](const auto& c) { return std::string(c.param.what); });

// When more kept casters change at once than are worth their parts, the kept picture is drawn again whole.
TEST_F(GlShadowMapTest, ManyChangesAtOnceDrawTheKeptPictureAgain) {
    for (int i = 0; i < static_cast<int>(GlShadowMap::repairAtMost); ++i)
        addBox("Crate" + std::to_string(i), {-8.0f + 2.0f * static_cast<float>(i), -2.0f, -40.0f}, {1.0f, 1.0f, 1.0f});
    GlShadowMap map(size);
    std::vector<DrawItem> seen;
    for (std::uint64_t frame = 1; frame <= 3 * GlShadowMap::settleDraws; ++frame) {
        if (frame == 2 * GlShadowMap::settleDraws)
            for (std::size_t i = 1; i < objects_.size(); ++i) move(i, {0.0f, 0.5f, 0.0f});
        seen = items();
        map.render(view(seen), sun, *meshes_, frame);
    }
    EXPECT_EQ(differing(depths(map), fromScratch(view(seen))), 0);
    EXPECT_EQ(map.stillRedraws(), 2u);
}

// A box stands still out of sight until it has settled, then comes into view: it joins the kept picture and
// must show in the working one, though it was never drawn there as a mover.
TEST_F(GlShadowMapTest, ACasterThatSettledOutOfSightShowsWhenItComesBack) {
    GlShadowMap map(size);
    std::vector<DrawItem> seen;
    std::uint64_t frame = 1;
    for (; frame <= 3 * GlShadowMap::settleDraws; ++frame) {
        seen = frame <= 5 || frame > 2 * GlShadowMap::settleDraws ? items() : items({0, 1, 2});
        map.render(view(seen), sun, *meshes_, frame);
    }
    EXPECT_EQ(map.stillRedraws(), 1u);
    EXPECT_EQ(differing(depths(map), fromScratch(view(items()))), 0);
}

// The bullet's close-up camera (3 m deep) is drawn after the camera that follows it, from the same place.
TEST_F(GlShadowMapTest, ASecondCameraInsideTheFitTakesThePictureAsItIs) {
    GlShadowMap map(size);
    const std::vector<DrawItem> all = items(), near = items({0});
    map.render(view(all), sun, *meshes_, 1);
    const glm::mat4 fitted = map.lightViewProjection();
    map.render(view(near, 3.0f), sun, *meshes_, 1);
    EXPECT_EQ(map.draws(), 1u) << "the same frame's picture served the close-up";
    EXPECT_EQ(map.lightViewProjection(), fitted);

    map.render(view(all), sun, *meshes_, 2);
    map.render(view(near, 3.0f), sun, *meshes_, 3);
    EXPECT_EQ(map.draws(), 3u) << "in a frame of its own the close-up draws the picture for itself";
    map.render(view(near, 3.0f), sun, *meshes_);
    EXPECT_EQ(map.draws(), 4u) << "a draw outside any frame never shares";
}

// A caster the first camera did not see (it was beside its view) is not in the picture: the second one draws.
TEST_F(GlShadowMapTest, ASecondCameraSeeingACasterThePictureLacksDrawsIt) {
    GlShadowMap map(size);
    const std::vector<DrawItem> some = items({0, 1}), all = items();
    map.render(view(some), sun, *meshes_, 1);
    map.render(view(all, 50.0f), sun, *meshes_, 1);
    EXPECT_EQ(map.draws(), 2u);
    EXPECT_EQ(differing(depths(map), fromScratch(view(all, 50.0f))), 0);
}

} // namespace
} // namespace vellorin::shadow_map_test
