// The rifle's rounds: the bullets a mission guarantees per scene and equipped gun, the free-bullets notice,
// how bolt-action and semi-automatic shots spend the chamber, the clip and the stored count, the bolt and
// reload cycles and their sounds.
#include "RifleFixture.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace vellorin::testing {
namespace {

using GunAmmunitionTest = RifleFixture;

// The stored count begins at 0 in each case, so the expected value is the mission's minimum
// itself, or the scene's own value where the table has no entry.
struct MinimumCase {
    std::string scene;
    int gun;
    int expected;
};

class MissionMinimumTest : public RifleFixture, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(MissionMinimumTest, StoredBulletsAreRaisedToTheMissionMinimumOfTheEquippedGun) {
    const MinimumCase& c = GetParam();
    // Starting from nothing makes the minimum apply in every row; a start above it would leave the
    // stored count alone.
    start(c.scene, c.gun, 0);
    EXPECT_EQ(gun().minimumBulletsNeeded, c.expected);
    EXPECT_EQ(storedBullets(), c.expected);
    EXPECT_EQ(gun().clip, c.expected) << "the clip starts at the stored count";
}

// Guns 1, 2 and 3 share a column; gun 3 is also the semi-automatic one.
INSTANTIATE_TEST_SUITE_P(
    EveryMission, MissionMinimumTest,
    ::testing::Values(MinimumCase{"Level1", 0, 20}, MinimumCase{"Level1", 1, 15}, MinimumCase{"Level1", 4, 10},
                      MinimumCase{"Level2", 0, 26}, MinimumCase{"Level2", 2, 19}, MinimumCase{"Level2", 4, 12},
                      MinimumCase{"Level3", 0, 26}, MinimumCase{"Level3", 3, 19}, MinimumCase{"Level3", 4, 12},
                      MinimumCase{"Level4", 0, 41}, MinimumCase{"Level4", 1, 28}, MinimumCase{"Level4", 4, 15},
                      MinimumCase{"Level5", 0, 41}, MinimumCase{"Level5", 2, 29}, MinimumCase{"Level5", 4, 17},
                      MinimumCase{"Level6", 0, 50}, MinimumCase{"Level6", 3, 35}, MinimumCase{"Level6", 4, 20},
                      MinimumCase{"Level7", 0, 56}, MinimumCase{"Level7", 1, 39}, MinimumCase{"Level7", 4, 22},
                      MinimumCase{"Level8", 0, 60}, MinimumCase{"Level8", 2, 42}, MinimumCase{"Level8", 4, 26},
                      MinimumCase{"Level9", 0, 60}, MinimumCase{"Level9", 3, 42}, MinimumCase{"Level9", 4, 26},
                      // Outside the missions, or with a gun index the table does not know, the scene's value holds.
                      MinimumCase{"Range", 4, 7}, MinimumCase{"Level1", 7, 7}, MinimumCase{"Level1", -1, 7}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so a negative gun is spelled
        // out: gun -1 in Level1 becomes Level1GunMinus1.
        return test.param.scene + "Gun" + (test.param.gun < 0 ? "Minus" + std::to_string(-test.param.gun)
                                                               : std::to_string(test.param.gun));
    });

TEST_F(GunAmmunitionTest, FreeBulletsShowTheNoticeForThreeSeconds) {
    // Five stored bullets lie below the 26 that Level9 guarantees for gun 4, so bullets are given
    // and the notice has to appear.
    start("Level9", 4, 5);
    EXPECT_EQ(storedBullets(), 26);
    EXPECT_EQ(gun().clip, 26);
    ASSERT_NE(world.find("Star"), nullptr);
    ASSERT_NE(world.find("RewardedText"), nullptr);
    // The notice is looked for at 2.8 s and again at 3.2 s, on either side of its three seconds.
    wait(2.8f);
    EXPECT_NE(world.find("Star"), nullptr);
    wait(0.4f);
    // Looked up in a way that also finds objects that are switched off, since a hidden notice
    // would not count as destroyed.
    EXPECT_EQ(inactive("Star"), nullptr) << "destroyed after 3 s";
    EXPECT_EQ(inactive("RewardedText"), nullptr);
}

TEST_F(GunAmmunitionTest, EnoughStoredBulletsStayAsTheyAreWithoutNotice) {
    start("Level9", 4, 100);
    EXPECT_EQ(storedBullets(), 100);
    EXPECT_EQ(gun().clip, 100);
    EXPECT_EQ(world.find("Star"), nullptr);
    EXPECT_EQ(world.find("RewardedText"), nullptr);
    // The notice is in the scene but switched off, which is why the plain search above does not
    // find it.
    ASSERT_NE(inactive("Star"), nullptr);
    wait(3.5f);
    EXPECT_NE(inactive("Star"), nullptr) << "a notice never shown is not destroyed";
}

TEST_F(GunAmmunitionTest, TheMinimumIsAppliedAgainWhenTheMissionIsReplayed) {
    start("Level1", 0, 0);
    // Drops the saved count below the minimum while the mission is running. Only the new load of
    // the scene brings it back to 20.
    prefs.setInt("TotalBullets", 3);
    scenes.loadNow("Level1");
    step();
    EXPECT_EQ(storedBullets(), 20);
}

TEST_F(GunAmmunitionTest, AShotWithNoStoredBulletsLeavesTheCountAtZero) {
    start("Level1", 0, 30);
    // Emptied after the start, so the chamber is already loaded. The shot then has nothing stored
    // to take and must not push the count to -1.
    prefs.setInt("TotalBullets", 0);
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 1) << "the loaded round still fires";
    EXPECT_EQ(storedBullets(), 0);
}

// What one shot takes from each of the three counts, for one gun.
struct SpendCase {
    int gun;
    int storedSpent;
    int chamberSpent;
    int clipSpent;
};

class SpendTest : public RifleFixture, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendTest, EachShotSpendsWhatItsModeSpends) {
    const SpendCase& c = GetParam();
    start("Level1", c.gun, 30);
    // Chamber and clip are read after the start, because the start sets the clip from the stored
    // count.
    const int chamber = gun().chamber;
    const int clip = gun().clip;
    for (int shot = 0; shot < 3; ++shot) {
        gun().Shoot();
        wait(1.1f); // past the bolt and the fire interval
    }
    EXPECT_EQ(count(ordinary), 3);
    // With gun 0 three shots bring the stored count from 30 to 27 and leave the clip at 30. With
    // gun 3 it is the other way round: the clip falls to 27 and the stored count stays at 30.
    EXPECT_EQ(storedBullets(), 30 - 3 * c.storedSpent);
    EXPECT_EQ(gun().chamber, chamber - 3 * c.chamberSpent);
    EXPECT_EQ(gun().clip, clip - 3 * c.clipSpent);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpendTest,
                         ::testing::Values(SpendCase{0, 1, 1, 0},  // bolt-action: stored count and chamber
                                           SpendCase{3, 0, 0, 1}), // semi-automatic: the clip only
                         [](const auto& test) { return test.param.gun == 3 ? "SemiAutomatic" : "BoltAction"; });

TEST_F(GunAmmunitionTest, TheBoltCycleBlocksShotsUntilItEnds) {
    start("Level1", 0, 30);
    gun().Shoot();
    step();
    EXPECT_TRUE(gun().boltCycling());
    wait(0.8f);
    // This press comes while the bolt is still working and is dropped, not kept for later: after
    // the cycle the count is still 1 until the third press, which makes it 2.
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 1) << "fired during the bolt cycle";
    wait(0.3f);
    EXPECT_FALSE(gun().cycling());
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 2);
}

TEST_F(GunAmmunitionTest, SemiAutomaticShotsWaitForTheFireInterval) {
    start("Level1", 3, 30);
    gun().Shoot();
    // The second press falls in the same frame as the first, well inside the fire interval, so
    // only one bullet leaves.
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 1);
    EXPECT_FALSE(gun().cycling()) << "no bolt to work";
    // Longer than the fire interval, so the next press counts again.
    wait(0.25f);
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 2);
}

TEST_F(GunAmmunitionTest, AnEmptyChamberIsRefilledFromTheClipAfterTheBolt) {
    start("Level1", 0, 30);
    // With a single round left, one shot empties the chamber and the reload has to follow from the
    // bolt cycle without another press.
    gun().chamber = 1;
    gun().Shoot();
    wait(1.1f);
    EXPECT_TRUE(gun().reloading()) << "the bolt came back on an empty chamber";
    gun().Shoot();
    step();
    EXPECT_EQ(count(ordinary), 1) << "fired while reloading";
    wait(2.0f);
    EXPECT_FALSE(gun().reloading());
    // The reload moves five rounds from the clip to the chamber, so the clip goes from 30 to 25.
    EXPECT_EQ(gun().chamber, 5);
    EXPECT_EQ(gun().clip, 25);
}

TEST_F(GunAmmunitionTest, ReloadTakesOnlyWhatTheClipHas) {
    start("Level1", 0, 30);
    gun().chamber = 0;
    // Fewer rounds than a full chamber of five, so the reload ends with 2 in the chamber and an
    // empty clip instead of a negative one.
    gun().clip = 2;
    gun().Shoot();
    // Checked before any step: the press itself begins the reload and fires nothing.
    EXPECT_TRUE(gun().reloading()) << "a press on an empty chamber starts the reload";
    wait(2.1f);
    EXPECT_EQ(gun().chamber, 2);
    EXPECT_EQ(gun().clip, 0);
    EXPECT_EQ(count(ordinary), 0);
}

struct SoundCase {
    std::string soundOn;
    bool heard;
};

class GunSoundTest : public RifleFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GunSoundTest, FireBoltAndReloadSoundsOnlyWithSoundOn) {
    start("Level1", 0, 30, GetParam().soundOn);
    // The counts come from the null backend, which plays nothing. With another backend the cast
    // gives null and the test stops at the check below.
    auto* backend = dynamic_cast<NullAudioBackend*>(&AudioSystem::of(world).backend());
    ASSERT_NE(backend, nullptr);
    // One round is enough to pass through all the sounds in turn: the shot, the bolt, then the
    // reload that the empty chamber brings about.
    gun().chamber = 1;
    gun().Shoot();
    wait(1.1f);
    gun().Shoot(); // empty chamber, reloading: nothing
    wait(2.1f);
    // Both are emptied once the reload is over, so the next press can neither fire nor reload and
    // gives the empty click.
    gun().clip = 0;
    gun().chamber = 0;
    gun().Shoot(); // nothing left at all
    step();
    // Exactly one of each, so a sound repeated by the press during the reload would fail as well
    // as a missing one.
    const std::size_t n = GetParam().heard ? 1 : 0;
    EXPECT_EQ(backend->count("rifle_shot"), n);
    EXPECT_EQ(backend->count("rifle_bolt"), n);
    EXPECT_EQ(backend->count("rifle_reload"), n);
    EXPECT_EQ(backend->count("rifle_empty"), n);
}

// Only the exact text True switches the sounds on. The lower-case spelling counts as off, just
// like a setting that is absent.
INSTANTIATE_TEST_SUITE_P(Settings, GunSoundTest,
                         ::testing::Values(SoundCase{"True", true}, SoundCase{"False", false},
                                           SoundCase{"true", false}, SoundCase{"", false}),
                         [](const auto& test) {
                             return test.param.soundOn.empty() ? std::string("Absent") : "Sound" + test.param.soundOn;
                         });

TEST_F(GunAmmunitionTest, BadCycleTimesAreReportedAndUsedAsZero) {
    // Opened before the start, so the capture is in place when the spare gun is checked.
    LogCapture log;
    start("Level1", 0, 30);
    GameObject& rig = object("Player");
    GameObject& extra = world.createObject("Spare");
    extra.transform().setParent(&rig.transform());
    Gun& spare = extra.addComponent<Gun>();
    // The bad values go in after the component is added and before the next step, which is when
    // they are checked. A negative time and one that is not a number each get a message of their
    // own naming the field.
    spare.boltTime = -1.0f;
    spare.fireInterval = std::numeric_limits<float>::quiet_NaN();
    step();
    EXPECT_TRUE(log.contains("Gun on \"Spare\": boltTime must be a finite number of seconds >= 0"));
    EXPECT_TRUE(log.contains("Gun on \"Spare\": fireInterval must be a finite number of seconds >= 0"));
    EXPECT_EQ(spare.fireInterval, 0.0f);
}

} // namespace
} // namespace vellorin::testing
