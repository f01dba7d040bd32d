// The opening camera shake: depth only, about a second long, and cut short when no enemy is left.
#include <algorithm>
#include <cmath>

#include "enemies/ShakeScreen.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Runs the ShakeScreen behaviour on a rig object and checks how far it moves, how long it lasts
// and what ends it. Each test adds an enemy first, since the shake stops without one, then steps
// the world and reads the local position. The rig starts at x 2, y 3, so a sideways shift and the
// final return to the origin both show up.
class ShakeScreenTest : public AmbientWorld {
protected:
    ShakeScreenTest() {
        rig.transform().setLocalPosition({2.0f, 3.0f, 0.0f});
        shaker = &rig.addComponent<ShakeScreen>();
    }
    GameObject& rig = world.createObject("CameraRig");
    ShakeScreen* shaker = nullptr;
};

TEST_F(ShakeScreenTest, OnlyTheDepthShakesWithinTheAmountWhileEnemiesRemain) {
    enemy();
    float deepest = 0.0f;
    // At 60 frames a second, fifty frames are about 0.83 s, inside the one-second shake.
    for (int i = 0; i < 50; ++i) {
        world.step(frame);
        const glm::vec3 at = rig.transform().localPosition();
        EXPECT_FLOAT_EQ(at.x, 2.0f);
        EXPECT_FLOAT_EQ(at.y, 3.0f);
        EXPECT_LE(std::abs(at.z), 0.7f);
        // Without the deepest value, a rig that never moved would pass the bounds above.
        deepest = std::max(deepest, std::abs(at.z));
    }
    EXPECT_GT(deepest, 0.0f);
}

TEST_F(ShakeScreenTest, WithTheDefaultsItLastsOneSecondThenRestsAtTheOrigin) {
    enemy();
    run(0.9f);
    EXPECT_GT(shaker->shake, 0.0f);
    run(0.2f);
    EXPECT_EQ(shaker->shake, 0.0f);
    EXPECT_EQ(rig.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(ShakeScreenTest, NoEnemyLeftStopsTheShakeAndSnapsBackAtOnce) {
    GameObject& last = enemy();
    // Well short of one second, so the zero below comes from losing the enemy and not from the
    // shake running out.
    run(0.2f);
    last.destroy();
    world.step(frame); // the enemy goes at the end of this frame
    world.step(frame);
    EXPECT_EQ(shaker->shake, 0.0f);
    EXPECT_EQ(rig.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(ShakeScreenTest, ShakesTheCameraFieldWhenSet) {
    enemy();
    GameObject& camera = world.createObject("FPSCamera");
    camera.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    shaker->camera = Ref<GameObject>(&camera);
    run(0.3f);
    EXPECT_FLOAT_EQ(rig.transform().localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(camera.transform().localPosition().y, 1.0f);
    EXPECT_NE(camera.transform().localPosition().z, 0.0f);
}

} // namespace
} // namespace vellorin::ambient_test
