// Taps and clicks on 3D objects: the main camera's ray through the pointer reaches the collider under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace vellorin {
namespace {

// Plays scripted pointer input into a small world and keeps, in order, the mouse messages that
// reach a component on a box collider. The fixture places a tagged camera and a box ten units
// along z; play() hands the script to the world's InputScript and then steps one second of frames,
// so delivery is over when a test reads the probe's list.
class PressProbe : public Component {
public:
    static void describe(Describe<PressProbe>&) {}
    std::vector<std::string> seen;
    void OnMouseDown() override { seen.push_back("down"); }
    void OnMouseUp() override { seen.push_back("up"); }
    void OnMouseUpAsButton() override { seen.push_back("button"); }
};

class PointerToCollidersTest : public ::testing::Test {
protected:
    PointerToCollidersTest() {
        setUpWorld(world, VELLORIN_TEST_FIXTURES "/content");
        GameObject& eye = world.createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.addComponent<Camera>();
        GameObject& box = world.createObject("StoreButton");
        box.transform().setPosition({0.0f, 0.0f, 10.0f});
        box.addComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
        probe = &box.addComponent<PressProbe>();
    }
    void play(const std::string& script) {
        InputScript::of(world).play(script);
        for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
    }
    World world;
    PressProbe* probe = nullptr;
};

TEST_F(PointerToCollidersTest, TapOnTheObjectPressesAndReleasesItAsAButton) {
    play("frame 1 tap 640 360\n"); // the screen centre, straight ahead
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "up", "button"}));
}

TEST_F(PointerToCollidersTest, ReleaseAwayFromTheObjectIsNoButtonPress) {
    // The press lands on the box and the release does not. The box still hears "up", but "button"
    // needs both ends of the gesture on it. The 0.2 s drag takes about 12 of the 60 frames play()
    // steps.
    play("frame 1 drag 640 360 to 100 100 over 0.2\n");
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PointerToCollidersTest, MouseClicksCountLikeTouchesAndMissesReachNothing) {
    play("frame 1 mouse down 0 640 360\nframe 2 mouse up 0 640 360\nframe 3 tap 20 20\n");
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "up", "button"}));
}

} // namespace
} // namespace vellorin
