// A burst of pieces: thrown within its cone at its speeds, bent down by gravity, stretched along their flight,
// fading to nothing over the lifetime, scattered differently at another place, and drawing nothing from the
// world's random numbers.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTypes.h"
#include "WorldSteps.h"

namespace vellorin::testing {
namespace {

// Throws a burst along +x, steps the world and reads the pieces back as the child objects of the
// burst's transform. Most checks collect the pieces after a first step and keep the pointers, so
// the same pieces can be compared at later times. The fixture's settings fix the numbers the tests
// expect, such as the piece count, the speed limits and the moment at which the pieces are gone.
class ParticleBurstTest : public ::testing::Test {
protected:
    ParticleBurstTest() { registerRenderTypes(TypeRegistry::global()); }

    ParticleBurst& burst(const glm::vec3& at) {
        GameObject& o = world.createObject("Spray");
        o.transform().setPosition(at);
        o.transform().lookAt(at + glm::vec3(1, 0, 0)); // thrown along +x
        // The fields are filled in after the component is added but before the world steps, so a
        // test can still change one, such as gravity, before its first step.
        auto& b = o.addComponent<ParticleBurst>();
        b.count = 12;
        b.speed = 2.0f;
        b.spread = 30.0f;
        b.lifetime = 0.5f;
        return b;
    }
    std::vector<GameObject*> pieces(const ParticleBurst& b) const {
        std::vector<GameObject*> out;
        for (Transform* child : b.transform().children()) out.push_back(&child->gameObject());
        return out;
    }
    void run(float seconds) { runFor(world, seconds); }

    World world;
};

TEST_F(ParticleBurstTest, WithoutGravityPiecesFlyStraightOutWithinTheConeAtTheirSpeeds) {
    ParticleBurst& b = burst({0, 2, 0});
    // Without gravity the distance flown is simply speed times time, which is what the bounds
    // below rely on.
    b.gravity = 0.0f;
    world.step(frame);
    const auto thrown = pieces(b);
    ASSERT_EQ(thrown.size(), 12u);
    const glm::vec3 start = thrown[0]->transform().position();
    run(0.1f);
    const float flown = b.age();
    for (GameObject* piece : thrown) {
        const glm::vec3 offset = piece->transform().position() - glm::vec3(0, 2, 0);
        // The angle is taken from the axis to the piece, so a spread of 30 allows 30 degrees to
        // either side, not 15.
        const float off = glm::degrees(std::acos(glm::dot(glm::normalize(offset), glm::vec3(1, 0, 0))));
        EXPECT_LE(off, 30.0f + 0.01f) << "thrown within the cone";
        // One frame is taken off the age, so a piece that began moving a frame after the burst
        // began ageing still passes. At an age of 0.1 the upper bound is 2 * 0.1 = 0.2 units.
        EXPECT_GE(glm::length(offset), 0.5f * 2.0f * (flown - frame) - 1e-4f) << "at least half the speed";
        EXPECT_LE(glm::length(offset), 2.0f * flown + 1e-4f) << "at most the full speed";
        const glm::vec3 scale = piece->transform().localScale();
        EXPECT_GT(scale.z, scale.x) << "a streak, longer along its flight than it is thick";
    }
    EXPECT_NE(thrown[0]->transform().position(), start);
}

TEST_F(ParticleBurstTest, PiecesFallAsTheyFadeAndThinAndAreGoneAtTheEndOfTheLifetime) {
    ParticleBurst& b = burst({0, 2, 0});
    world.step(frame);
    const auto thrown = pieces(b);
    ASSERT_EQ(thrown.size(), 12u);
    EXPECT_EQ(b.piecesShown(), 12);
    run(0.1f);
    const float alphaEarly = thrown[0]->getComponent<MeshRenderer>()->material.color.a;
    const float heightEarly = thrown[0]->transform().position().y;
    // About 0.4 seconds have now passed, short of the 0.5 lifetime, so the pieces can still be
    // compared with their earlier state.
    run(0.3f);
    EXPECT_LT(thrown[0]->transform().position().y, heightEarly) << "gravity brings it down";
    EXPECT_LT(thrown[0]->getComponent<MeshRenderer>()->material.color.a, alphaEarly) << "it fades";
    EXPECT_LT(thrown[0]->transform().localScale().x, b.size) << "and thins";
    // This brings the total to about 0.6 seconds, past the lifetime.
    run(0.2f);
    EXPECT_EQ(b.piecesShown(), 0) << "all gone by the end of the lifetime";
}

TEST_F(ParticleBurstTest, ABurstElsewhereScattersDifferentlyAndTheWorldsRandomNumbersAreLeftAlone) {
    // This is a copy of the generator, not a reference. If the bursts drew even one number from
    // the world's own, the two would be out of step at the final comparison.
    Random untouched = world.random();
    ParticleBurst& here = burst({0, 2, 0});
    ParticleBurst& there = burst({3, 2, 7});
    run(0.1f);
    // Each start point is subtracted, so a difference comes from the scatter and not from where
    // the bursts stand.
    const glm::vec3 a = pieces(here)[0]->transform().position() - glm::vec3(0, 2, 0);
    const glm::vec3 b = pieces(there)[0]->transform().position() - glm::vec3(3, 2, 7);
    EXPECT_GT(glm::length(a - b), 1e-3f);
    EXPECT_EQ(world.random().next(), untouched.next());
}

TEST_F(ParticleBurstTest, ThePiecesGoWithTheirBurst) {
    ParticleBurst& b = burst({0, 0, 0});
    world.step(frame);
    const std::size_t before = world.objects().size();
    b.gameObject().destroy();
    world.step(frame);
    // The 13 are the 12 pieces and the burst's own object. The count is taken after a further
    // step, which leaves room for destruction to be deferred.
    EXPECT_EQ(world.objects().size(), before - 13);
}

} // namespace
} // namespace vellorin::testing
