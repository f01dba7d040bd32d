// Stored keys built from an index, the exact sound switches, and mission numbers from build indices.
#include <gtest/gtest.h>

#include <optional>

#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// Pins the exact text and numbers that the rest of the game relies on for stored settings and
// mission lookup. The key tests compare whole strings, so a changed prefix or letter case shows up
// at once. The switch test writes raw strings to an in-memory store and reads them back through
// soundOn and musicOn.
TEST(PrefKeysTest, IndexedKeysWriteTheIndexInDecimal) {
    EXPECT_EQ(prefkeys::gunBought(2), "Gun2Bought");
    EXPECT_EQ(prefkeys::armourBought(0), "Armour0Bought");
    EXPECT_EQ(prefkeys::healthKitBought(1), "HealthKit1Bought");
    EXPECT_EQ(prefkeys::bulletsBought(3), "Bullets3Bought");
    EXPECT_EQ(prefkeys::gunEquipped(4), "Gun4Equipped");
    EXPECT_EQ(prefkeys::armourEquipped(10), "Armour10Equipped");
    EXPECT_EQ(prefkeys::levelClear(7), "level7Clear");
}

TEST(PrefKeysTest, SoundAndMusicAreOnOnlyForExactlyTrue) {
    Prefs prefs = Prefs::inMemory();
    EXPECT_FALSE(soundOn(prefs)) << "absent";
    // These near misses differ from "True" in case, in value or by one trailing space, so a
    // comparison that folds case or trims would fail here.
    for (const char* value : {"true", "TRUE", "False", "True "}) {
        prefs.setString(prefkeys::SoundOn, value);
        prefs.setString(prefkeys::MusicOn, value);
        EXPECT_FALSE(soundOn(prefs)) << value;
        EXPECT_FALSE(musicOn(prefs)) << value;
    }
    // Music still holds "True " from the last pass of the loop, which shows the two switches are
    // read from separate keys.
    prefs.setString(prefkeys::SoundOn, "True");
    EXPECT_TRUE(soundOn(prefs));
    EXPECT_FALSE(musicOn(prefs));
}

TEST(SceneVocabularyTest, MissionNumberIsBuildIndexLessTwoForTheNineMissions) {
    // Index 3 gives 3 - 2 = 1 and 11 gives 9; 2 and 12 lie just outside that range and give no
    // mission.
    const std::pair<int, std::optional<int>> cases[] = {{-1, std::nullopt}, {0, std::nullopt}, {2, std::nullopt},
                                                        {3, 1},           {7, 5},            {11, 9},
                                                        {12, std::nullopt}};
    for (const auto& [index, mission] : cases) EXPECT_EQ(scenes::missionNumber(index), mission) << index;
}

} // namespace
} // namespace vellorin
