// The delayed start of a health decreaser: nothing before the first shot, the decreaser on `timer` seconds
// after it, the starter's own object gone two seconds later.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/startDecreasingHealth.h"

namespace vellorin::testing {
namespace {

class startDecreasingHealthTest : public CoreWorld {};

TEST_F(startDecreasingHealthTest, DecreaserComesOnTimerSecondsAfterTheFirstShot) {
    GameObject& decreaser = world.createObject("Decreaser");
    decreaser.setActive(false);
    GameObject& starterObject = world.createObject("Starter");
    auto& starter = starterObject.addComponent<startDecreasingHealth>();
    starter.decreaser = &decreaser;
    starter.timer = 3.0f;
    Ref<GameObject> starterRef(&starterObject);

    run(5.0f);
    EXPECT_FALSE(decreaser.activeSelf()) << "no shot yet";
    FPSInputController::firstFire = true;
    run(2.9f);
    EXPECT_FALSE(decreaser.activeSelf());
    run(0.2f);
    EXPECT_TRUE(decreaser.activeSelf());
    run(1.8f);
    EXPECT_TRUE(starterRef);
    run(0.3f);
    EXPECT_FALSE(starterRef);
}

TEST_F(startDecreasingHealthTest, ADecreaserSwitchedOffAfterItCameOnStaysOff) {
    GameObject& decreaser = world.createObject("Decreaser");
    decreaser.setActive(false);
    auto& starter = world.createObject("Starter").addComponent<startDecreasingHealth>();
    starter.decreaser = &decreaser;
    FPSInputController::firstFire = true;
    ASSERT_GT(runUntil([&] { return decreaser.activeSelf(); }, 3.0f), 0.0f);
    run(0.5f);
    decreaser.setActive(false); // as the controller does once no enemy is left
    for (int i = 0; i < 150; ++i) {
        step();
        ASSERT_FALSE(decreaser.activeSelf()) << "switched on again " << i << " frames later";
    }
}

} // namespace
} // namespace vellorin::testing
