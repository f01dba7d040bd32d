// The bullet camera's look-at: straight or a share of frame time × damping of the way each frame, on the
// game clock; the target is let go two seconds after the first run; a struck figure becomes the target.
#include <glm/gtx/vector_angle.hpp>

#include "sniper/BulletCamFixture.h"
#include "sniper/smoothlookAtCS.h"

namespace vellorin::bulletcam_test {
namespace {

class smoothlookAtCSTest : public BulletCamFixture {
protected:
    smoothlookAtCS& watcher(bool smooth, float damping) {
        GameObject& o = world.createObject("Watcher");
        auto& look = o.addComponent<smoothlookAtCS>();
        look.smooth = smooth;
        look.damping = damping;
        look.target = &world.createObject("Mark");
        look.target->transform().setPosition({10, 0, 0}); // a quarter turn to the right of the watcher's forward
        return look;
    }
    static float degreesOff(const smoothlookAtCS& look) {
        const glm::vec3 to = glm::normalize(look.target->transform().position() - look.transform().position());
        return glm::degrees(glm::angle(look.transform().forward(), to));
    }
};

TEST_F(smoothlookAtCSTest, WithoutSmoothingItFacesTheTargetAtOnce) {
    smoothlookAtCS& look = watcher(false, 1.0f);
    step();
    EXPECT_NEAR(degreesOff(look), 0.0f, 0.01f);
}

struct TurnCase {
    float damping;
    float timeScale;
    float degreesLeft; // of the quarter turn, after one frame
};

class SmoothTurn : public smoothlookAtCSTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SmoothTurn, CoversAShareOfFrameTimeTimesDampingOfTheWayEachFrame) {
    smoothlookAtCS& look = watcher(true, GetParam().damping);
    world.time().timeScale = GetParam().timeScale;
    step();
    EXPECT_NEAR(degreesOff(look), GetParam().degreesLeft, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(BulletCamera, SmoothTurn,
                         ::testing::Values(TurnCase{6.0f, 1.0f, 81.0f}, TurnCase{6.0f, 0.1f, 89.1f},
                                           TurnCase{1.0f, 1.0f, 88.5f}));

TEST_F(smoothlookAtCSTest, SettlesOnTheTargetAndLetsGoOfItTwoSecondsAfterItsFirstRun) {
    smoothlookAtCS& look = watcher(true, 6.0f);
    run(1.9f);
    ASSERT_TRUE(look.target);
    EXPECT_LT(degreesOff(look), 0.1f);
    run(0.15f);
    EXPECT_FALSE(look.target);
    const glm::quat settled = look.transform().rotation();
    run(0.5f);
    EXPECT_EQ(look.transform().rotation(), settled);
}

TEST_F(smoothlookAtCSTest, TheStruckFiguresRootBecomesTheTargetOfTheBulletCamera) {
    prefs.setInt("GunEquipped", 9); // the scene's two body hits: the first only wounds
    load("Range");
    GameObject& camera = world.createObject("Watcher");
    camera.setTag("myActionCam");
    auto& look = camera.addComponent<smoothlookAtCS>();
    const glm::vec3 body = object("Target").transform().find("Body")->position();
    GameObject* bullet = spawnTemplate(world, TemplateRef{"Bullet"}, {body.x, body.y, 0.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(bullet, nullptr);
    bullet->transform().lookAt(body);
    ASSERT_TRUE(stepUntil([&] { return bool(look.target); }, 60));
    EXPECT_EQ(look.target.get(), &object("Target"));
}

} // namespace
} // namespace vellorin::bulletcam_test
