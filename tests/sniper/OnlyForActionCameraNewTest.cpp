// A camera's listener follows the camera's switch each frame; an object lacking either is reported once.
#include "engine/audio/AudioListener.h"
#include "sniper/BulletCamFixture.h"
#include "sniper/OnlyForActionCameraNew.h"

namespace vellorin::bulletcam_test {
namespace {

class OnlyForActionCameraNewTest : public BulletCamFixture {};

TEST_F(OnlyForActionCameraNewTest, TheListenerIsOnExactlyWhileTheCameraIs) {
    GameObject& o = world.createObject("Cam");
    auto& cam = o.addComponent<Camera>();
    auto& ears = o.addComponent<AudioListener>();
    o.addComponent<OnlyForActionCameraNew>();
    // Before every step the listener is set to the opposite of the camera, so a pass cannot
    // succeed on a state left over from the one before: the component has to write the listener in
    // that very frame, both on and off.
    for (const bool on : {false, true, false}) {
        cam.setEnabled(on);
        ears.setEnabled(!on);
        step();
        EXPECT_EQ(ears.enabled(), on);
    }
}

TEST_F(OnlyForActionCameraNewTest, AnObjectWithoutAListenerIsReportedOnce) {
    GameObject& o = world.createObject("Mute");
    o.addComponent<Camera>();
    o.addComponent<OnlyForActionCameraNew>();
    run(0.1f);
    // The run spans several frames, so a count of exactly one shows that the report is not
    // repeated each frame.
    EXPECT_EQ(log.count("OnlyForActionCameraNew on \"Mute\": its object needs both a Camera and an AudioListener; "
                        "nothing is tied"),
              1u);
}

} // namespace
} // namespace vellorin::bulletcam_test
