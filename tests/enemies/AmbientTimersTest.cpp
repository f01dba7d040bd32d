// Objects switched on or off by the clock, by their own appearance or by the scene that loads.
#include "enemies/AwakeTheEnvironment.h"
#include "enemies/ReusableAsset.h"
#include "enemies/SetActiveFalseTimer.h"
#include "engine/scene/SceneManager.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Checks components that change whether an object is active. Most act at the moment their own
// object is switched on, so the tests set the fields first, then call setActive and either look at
// once or step up to and past a time limit. The reusable props react to scene loads instead, and
// are found in a fixture scene.
class AmbientTimersTest : public AmbientWorld {};

TEST_F(AmbientTimersTest, ATimedObjectHidesAfterItsTimer) {
    GameObject& flash = world.createObject("MuzzleFlash");
    flash.addComponent<SetActiveFalseTimer>().timer = 1.0f;
    flash.setActive(false);
    flash.setActive(true); // the timer is read when it is switched on
    run(0.95f);
    EXPECT_TRUE(flash.activeSelf());
    run(0.1f);
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(AmbientTimersTest, EachShowingLastsTheFullTimer) {
    GameObject& flash = world.createObject("MuzzleFlash");
    // Hidden before the component is added, so the first showing starts with the timer value set
    // below.
    flash.setActive(false);
    flash.addComponent<SetActiveFalseTimer>().timer = 1.0f;
    flash.setActive(true);
    run(0.6f);
    flash.setActive(false);
    flash.setActive(true);
    // The first showing's hide would fall due 0.4 s into the second one, so at 0.6 s a leftover
    // hide would already have shown. Another 0.5 s passes the second showing's own limit.
    run(0.6f);
    EXPECT_TRUE(flash.activeSelf()) << "the hide left from the first showing is dropped";
    run(0.5f);
    EXPECT_FALSE(flash.activeSelf());
    flash.setActive(true);
    run(0.95f);
    EXPECT_TRUE(flash.activeSelf());
    run(0.1f);
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(AmbientTimersTest, TheEnvironmentIsSwitchedOnWhenItsWakerAppears) {
    GameObject& forest = world.createObject("Forest");
    forest.setActive(false);
    GameObject& waker = world.createObject("EnvWaker");
    waker.setActive(false);
    // The field is set while the waker is inactive, because the waking happens inside setActive,
    // before any step.
    waker.addComponent<AwakeTheEnvironment>().env = Ref<GameObject>(&forest);
    EXPECT_FALSE(forest.activeSelf());
    waker.setActive(true);
    EXPECT_TRUE(forest.activeSelf());
}

TEST_F(AmbientTimersTest, AWakerWithoutEnvironmentDoesNothing) {
    world.createObject("EnvWaker").addComponent<AwakeTheEnvironment>();
    world.step(frame);
    EXPECT_NE(world.find("EnvWaker"), nullptr);
}

TEST_F(AmbientTimersTest, AReusableAssetSurvivesLoadsAndShowsAgainInItsMission) {
    SceneManager& scenes = SceneManager::of(world);
    scenes.loadNow("Level2");
    GameObject* first = world.find("FirstLevelProps");
    GameObject* third = world.find("ThirdLevelProps");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getComponent<ReusableAsset>()->action, ReusableAction::ReusableInLevel3);
    // Both are hidden by hand so that a later showing can only come from a scene load.
    first->setActive(false);
    third->setActive(false);

    // This load separates surviving from showing: the props outlive it, but stay hidden in a scene
    // that is not their mission.
    scenes.loadNow("Store");
    world.step(frame);
    EXPECT_TRUE(world.survivesLoads(*first));
    EXPECT_FALSE(first->activeSelf());

    scenes.loadNow("Level1");
    world.step(frame);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(third->activeSelf()) << "the other kinds are only kept";
}

} // namespace
} // namespace vellorin::ambient_test
