// What the bot takes before anything else, on the escape fixture (tests/fixtures/vehicles, scene "Escape"):
// the soldier on his way to the helicopter until he boards, then the helicopter once it lifts off; nothing once
// it has been shot down.
#include "enemies/VehiclesFixture.h"

#include "enemies/FlyHeliAtPath.h"
#include "qa/Threats.h"

namespace vellorin::testing {
namespace {

class ThreatsTest : public VehiclesWorld {};

TEST_F(ThreatsTest, TheRunnerComesFirstThenTheHelicopterHeBoarded) {
    load("Escape");
    Threats threats(world);
    GameObject& soldier = object("EscapingSoldier");
    GameObject& heli = object("EscapeHeli");
    EXPECT_EQ(threats.urgent(), std::vector<GameObject*>{&soldier}) << "the soldier who would board";

    soldier.transform().setPosition(object("BoardingSpot").transform().position());
    step();
    EXPECT_TRUE(threats.urgent().empty()) << "boarded, the helicopter not yet away";
    ASSERT_GT(runUntil([&] { return heli.getComponent<FlyHeliAtPath>()->enabled(); }, 3.0f), 0.0f);
    EXPECT_EQ(threats.urgent(), std::vector<GameObject*>{&heli}) << "lifting off";
    EXPECT_EQ(threats.escapeContinue(), nullptr) << "nothing to carry on from while it flies";

    heli.destroy();
    step();
    EXPECT_TRUE(threats.urgent().empty());
}

} // namespace
} // namespace vellorin::testing
