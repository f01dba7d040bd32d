// Blood pools: they spread until 30 s of age and turn opaque within two frames of passing their threshold.
#include <glm/vec3.hpp>

#include "enemies/BloodSpread.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Checks how a pool's scale and opacity follow its age. The fixture starts with a fully
// transparent material and adds the renderer before the component that looks it up. Tests either
// run the clock or write myTimer to jump to an age. The opacity threshold is drawn at random, so
// they check below the lowest draw or above the highest.
class BloodSpreadTest : public AmbientWorld {
protected:
    // The base class has already built the world when the pool reference is bound here.
    BloodSpreadTest() : pool(world.createObject("BloodPool")) {
        renderer = &pool.addComponent<MeshRenderer>();
        renderer->material.color.a = 0.0f;
        blood = &pool.addComponent<BloodSpread>();
    }
    float alpha() const { return renderer->material.color.a; }

    GameObject& pool;
    MeshRenderer* renderer = nullptr;
    BloodSpread* blood = nullptr;
};

TEST_F(BloodSpreadTest, FetchesItsOwnRendererAndAgesByTheFrameTime) {
    run(1.0f);
    EXPECT_EQ(blood->myRenderer.get(), renderer);
    EXPECT_NEAR(blood->myTimer, 1.0f, 1e-3f);
    // Growth is 0.01 per second on all three axes, so one second gives 1.01.
    EXPECT_NEAR(pool.transform().localScale().x, 1.01f, 1e-4f);
    EXPECT_NEAR(pool.transform().localScale().y, 1.01f, 1e-4f);
    EXPECT_NEAR(pool.transform().localScale().z, 1.01f, 1e-4f);
}

TEST_F(BloodSpreadTest, StaysSeeThroughUntilThreeSecondsThenTurnsOpaqueWithinTwoFrames) {
    run(2.95f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "no drawn threshold is below 3 s";
    // Past 6 s every draw (3, 4 or 5) is exceeded, so from here two frames must be enough.
    blood->myTimer = 6.0f;
    world.step(frame);
    // Each step past the threshold adds 0.5, so zero becomes 0.5 and then 1.
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    world.step(frame);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "never beyond full opacity";
}

TEST_F(BloodSpreadTest, APartlySeeThroughPoolIsCappedAtFullOpacity) {
    // 0.7 + 0.5 would be 1.2, which has to be cut to 1.
    renderer->material.color.a = 0.7f;
    blood->myTimer = 6.0f;
    world.step(frame);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(BloodSpreadTest, StopsGrowingAtThirtySecondsOfAge) {
    blood->myTimer = 29.9f;
    run(0.1f);
    const glm::vec3 reached = pool.transform().localScale();
    run(2.0f);
    EXPECT_EQ(pool.transform().localScale(), reached);
    // Guards against a pool that never grew, which would also pass the equality check above.
    EXPECT_GT(reached.x, 1.0f);
}

TEST(BloodSpreadAlone, APoolWithoutARendererSpreadsAndSaysSo) {
    LogCapture log;
    World world;
    registerGameTypes(TypeRegistry::global());
    GameObject& pool = world.createObject("BarePool");
    // An age of 10 s is past any threshold, so the very first step needs the missing renderer.
    pool.addComponent<BloodSpread>().myTimer = 10.0f;
    world.step(frame);
    EXPECT_TRUE(log.contains("\"BarePool\""));
    EXPECT_TRUE(log.contains("myRenderer"));
    EXPECT_GT(pool.transform().localScale().x, 1.0f);
}

} // namespace
} // namespace vellorin::ambient_test
