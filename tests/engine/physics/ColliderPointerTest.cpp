// Pointer press and release on colliders: which object hears which event for each press/release pairing.
#include "PhysicsProbe.h"
#include "engine/physics/ColliderPointer.h"

namespace vellorin::testing {
namespace {

// Presses and releases a pointer with rays cast down at two boxes and reads what a PhysicsProbe on
// a box recorded. press and release queue their events and world.step delivers them, so heard is
// checked after a step, apart from the one check that nothing arrived early. A PointerCase pairs a
// press place with a release place; the later tests cover a whole click within one frame and an
// object switched off while held.
struct PointerCase {
    const char* name;
    const char* pressOn;   // "A", "B" or "" for open sky
    const char* releaseOn;
    std::vector<std::string> heardByA;
    std::vector<std::string> heardByB;
};

class ColliderPointerTest : public PhysicsFixture, public ::testing::WithParamInterface<PointerCase> {
protected:
    // Places sit side by side below a camera looking down.
    static Ray rayAt(const std::string& place) {
        // The boxes stand at x = -3 and 3; 50 is far from both, so that ray hits nothing.
        const float x = place == "A" ? -3.0f : place == "B" ? 3.0f : 50.0f;
        return {{x, 10, 0}, {0, -1, 0}};
    }
};

TEST_P(ColliderPointerTest, DeliversPressReleaseAndButtonToThePressedObject) {
    PhysicsProbe& a = box("A", {-3, 0, 0}).gameObject().addComponent<PhysicsProbe>();
    PhysicsProbe& b = box("B", {3, 0, 0}).gameObject().addComponent<PhysicsProbe>();
    ColliderPointer& pointer = ColliderPointer::of(world);

    pointer.press(rayAt(GetParam().pressOn));
    EXPECT_TRUE(a.heard.empty()) << "events wait for the frame's pointer phase";
    world.step(frame);
    pointer.release(rayAt(GetParam().releaseOn));
    world.step(frame);

    EXPECT_EQ(a.heard, GetParam().heardByA);
    EXPECT_EQ(b.heard, GetParam().heardByB);
    // Nothing stays held after the release, also when the press hit nothing.
    EXPECT_EQ(pointer.pressedObject(), nullptr);
}

using Heard = std::vector<std::string>;

// The release goes to the object that was pressed, so B stays silent in a drag; button needs both
// ends on the same object.
INSTANTIATE_TEST_SUITE_P(
    Pairings, ColliderPointerTest,
    ::testing::Values(PointerCase{"TapOnA", "A", "A", Heard{"down", "up", "button"}, Heard{}},
                      PointerCase{"DragFromAToB", "A", "B", Heard{"down", "up"}, Heard{}},
                      PointerCase{"DragFromAOffEverything", "A", "", Heard{"down", "up"}, Heard{}},
                      PointerCase{"PressOnNothingReleaseOnB", "", "B", Heard{}, Heard{}}),
    [](const ::testing::TestParamInfo<PointerCase>& param) { return std::string(param.param.name); });

TEST_F(ColliderPointerTest, PressAndReleaseWithinOneFrameKeepTheirOrder) {
    PhysicsProbe& a = box("A", {-3, 0, 0}).gameObject().addComponent<PhysicsProbe>();
    ColliderPointer& pointer = ColliderPointer::of(world);
    pointer.press(rayAt("A"));
    pointer.release(rayAt("A"));
    pointer.press(rayAt("A"));
    world.step(frame);
    EXPECT_EQ(a.heard, (Heard{"down", "up", "button", "down"}));
    // The second press has no release yet, so A is still held.
    EXPECT_EQ(pointer.pressedObject(), &a.gameObject());
}

TEST_F(ColliderPointerTest, AnObjectSwitchedOffWhileHeldHearsNothingMore) {
    PhysicsProbe& a = box("A", {-3, 0, 0}).gameObject().addComponent<PhysicsProbe>();
    ColliderPointer& pointer = ColliderPointer::of(world);
    pointer.press(rayAt("A"));
    world.step(frame);
    // Switched off after down arrived and before the release, so neither up nor button may follow.
    a.gameObject().setActive(false);
    pointer.release(rayAt("A"));
    world.step(frame);
    EXPECT_EQ(a.heard, (Heard{"down"}));
}

} // namespace
} // namespace vellorin::testing
