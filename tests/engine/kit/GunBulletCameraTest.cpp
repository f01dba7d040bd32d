// The rifle hands what it aimed at to the camera of the cinematic bullet it fires ("Rifle" of the
// bullet-camera fixture: a semi-automatic rifle under "FPSCamera" aimed at the head of "Target").
#include "sniper/BulletCamFixture.h"

namespace vellorin::bulletcam_test {
namespace {

class GunBulletCameraTest : public BulletCamFixture {
protected:
    Gun& rifle() { return *object("Rifle").getComponent<Gun>(); }

    // Fires until a cinematic bullet leaves (about every second head-aimed shot); its camera's controller.
    myActionCam* shootUntilCinematic() {
        const int before = cinematicCount();
        for (int shot = 0; shot < 40; ++shot) {
            rifle().Shoot();
            if (cinematicCount() > before) return newestCamera();
            step();
        }
        return nullptr;
    }
    int cinematicCount() const {
        int n = 0;
        for (const auto& o : world.objects()) n += o->name() == rigClone && !o->destroyPending();
        return n;
    }
    myActionCam* newestCamera() const {
        for (auto it = world.objects().rbegin(); it != world.objects().rend(); ++it)
            if ((*it)->compareTag("myActionCam")) return (*it)->getComponent<myActionCam>();
        return nullptr;
    }
};

TEST_F(GunBulletCameraTest, TheCinematicBulletsCameraIsGivenTheAimedHead) {
    load("Rifle");
    myActionCam* camera = shootUntilCinematic();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->enemy.get(), &head());
    EXPECT_TRUE(camera->transform().parent()) << "the camera rides in the bullet just fired";
}

TEST_F(GunBulletCameraTest, AnOlderBulletCameraKeepsItsOwnTarget) {
    load("Rifle");
    GameObject& decoy = world.createObject("Decoy");
    decoy.transform().setPosition({0, 200, 0});
    fire(muzzle + glm::vec3(0, 1, 0), &decoy);
    step();
    myActionCam* newer = shootUntilCinematic();
    ASSERT_NE(newer, nullptr);
    ASSERT_NE(newer, &actionCam());
    EXPECT_EQ(newer->enemy.get(), &head());
    EXPECT_EQ(actionCam().enemy.get(), &decoy);
}

} // namespace
} // namespace vellorin::bulletcam_test
