// The desktop control settings in the saved preferences: their defaults, what damaged values read as, a
// rebinding that swaps keys so none does two things, the reset, and the settings surviving a reopened store.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ControlSettings.h"
#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// The tests put values into a Prefs store, through the setters or straight under a preference key,
// and then check a newly loaded ControlSettings, so they cover what was stored and how it is read
// back. One parameterized suite damages a single entry per case and expects the other settings to
// keep their defaults; another checks key labels and needs no store. Only the reopening test
// writes to disk, and it must close its first store before opening the second.
TEST(ControlSettings, AFreshStoreReadsTheDefaults) {
    const Prefs prefs = Prefs::inMemory();
    const ControlSettings s = ControlSettings::load(prefs);
    EXPECT_EQ(s.aimSensitivity, 100);
    EXPECT_EQ(s.scopedAimSensitivity, 100);
    EXPECT_FALSE(s.invertAim);
    EXPECT_EQ(s.key(ControlAction::Fire), KeyCode::Space);
    EXPECT_EQ(s.key(ControlAction::MoveLeft), KeyCode::A);
    EXPECT_EQ(s.key(ControlAction::MoveRight), KeyCode::D);
    EXPECT_EQ(s.key(ControlAction::Pause), KeyCode::P);
    EXPECT_EQ(s.actionOf(KeyCode::H), ControlAction::HealthKit);
    EXPECT_FALSE(s.actionOf(KeyCode::Escape)) << "Escape stays the back key";
}

struct DamagedCase {
    // One entry is written per case. A non-null `stringValue` is stored as a string and `intValue`
    // is ignored; a null one stores `intValue`.
    const char* key;
    int intValue;
    const char* stringValue;
    // The expected values cover all three settings, so a damaged entry that spilled over into
    // another setting would fail too.
    int aim, scopedAim;
    KeyCode fire;
};

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, ReadAsTheNearestSoundValue) {
    const DamagedCase c = GetParam();
    Prefs prefs = Prefs::inMemory();
    if (c.stringValue) prefs.setString(c.key, c.stringValue);
    else prefs.setInt(c.key, c.intValue);
    const ControlSettings s = ControlSettings::load(prefs);
    EXPECT_EQ(s.aimSensitivity, c.aim);
    EXPECT_EQ(s.scopedAimSensitivity, c.scopedAim);
    EXPECT_EQ(s.key(ControlAction::Fire), c.fire);
}

// A sensitivity out of range goes to the nearer end, not back to 100: 5000 reads as 300, and -3
// and 0 read as 20. A key name that cannot be used falls back to Space, while K is taken as
// stored.
INSTANTIATE_TEST_SUITE_P(
    ControlSettings, DamagedSettings,
    ::testing::Values(DamagedCase{"AimSensitivity", 5000, nullptr, 300, 100, KeyCode::Space},
                      DamagedCase{"AimSensitivity", -3, nullptr, 20, 100, KeyCode::Space},
                      DamagedCase{"AimSensitivityScoped", 0, nullptr, 100, 20, KeyCode::Space},
                      DamagedCase{"KeyFire", 0, "Banana", 100, 100, KeyCode::Space},
                      DamagedCase{"KeyFire", 0, "Escape", 100, 100, KeyCode::Space},
                      DamagedCase{"KeyFire", 0, "A", 100, 100, KeyCode::Space}, // A already moves left
                      DamagedCase{"KeyFire", 0, "K", 100, 100, KeyCode::K}));

TEST(ControlSettings, InvertIsStoredAsTheSoundSwitchesAre) {
    Prefs prefs = Prefs::inMemory();
    ControlSettings::setInvertAim(prefs, true);
    EXPECT_EQ(prefs.getString(prefkeys::InvertAim), "True");
    EXPECT_TRUE(ControlSettings::load(prefs).invertAim);
    prefs.setString(prefkeys::InvertAim, "true");
    EXPECT_FALSE(ControlSettings::load(prefs).invertAim) << "compared exactly, as every stored switch is";
}

TEST(ControlSettings, BindingATakenKeySwapsTheTwoActions) {
    Prefs prefs = Prefs::inMemory();
    // Fire starts on Space and MoveRight on D, so taking D for Fire hands Space to MoveRight. Both
    // names must reach the store.
    ControlSettings::bind(prefs, ControlAction::Fire, KeyCode::D);
    const ControlSettings s = ControlSettings::load(prefs);
    EXPECT_EQ(s.key(ControlAction::Fire), KeyCode::D);
    EXPECT_EQ(s.key(ControlAction::MoveRight), KeyCode::Space);
    EXPECT_EQ(prefs.getString("KeyFire"), "D");
    EXPECT_EQ(prefs.getString("KeyMoveRight"), "Space");
    // Fire holds D by now, so a refused binding shows as D staying put, distinct from a fall back
    // to Space.
    ControlSettings::bind(prefs, ControlAction::Fire, KeyCode::Escape);
    EXPECT_EQ(ControlSettings::load(prefs).key(ControlAction::Fire), KeyCode::D) << "the back key cannot be taken";
    // The reset has to undo both halves of the swap, or Fire and MoveRight would both be on Space.
    ControlSettings::resetKeys(prefs);
    EXPECT_EQ(ControlSettings::load(prefs).key(ControlAction::Fire), KeyCode::Space);
    EXPECT_EQ(ControlSettings::load(prefs).key(ControlAction::MoveRight), KeyCode::D);
}

TEST(ControlSettings, SurviveTheStoreBeingClosedAndOpenedAgain) {
    const auto dir = std::filesystem::temp_directory_path() / "vellorin-control-settings";
    // Clears what an earlier, interrupted run may have left, so the values read below can only
    // come from this one.
    std::filesystem::remove_all(dir);
    {
        // The inner block destroys this store before the same path is opened again.
        Prefs prefs(dir / "prefs.db");
        ControlSettings::bind(prefs, ControlAction::HealthKit, KeyCode::Alpha5);
        // The `true` picks the scoped sensitivity, which is the one read back as 40.
        ControlSettings::setAimSensitivity(prefs, true, 40);
        prefs.flush();
    }
    const Prefs reopened(dir / "prefs.db");
    const ControlSettings s = ControlSettings::load(reopened);
    EXPECT_EQ(s.key(ControlAction::HealthKit), KeyCode::Alpha5);
    EXPECT_EQ(s.scopedAimSensitivity, 40);
    std::filesystem::remove_all(dir);
}

struct LabelCase {
    KeyCode code;
    const char* label;
};

class KeyLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(KeyLabels, ReadAsTheKeyCapSays) { EXPECT_EQ(keyLabel(GetParam().code), GetParam().label); }

// A label can differ from the enumerator's name: Alpha7 reads as 7 and LeftArrow gains a space.
INSTANTIATE_TEST_SUITE_P(ControlSettings, KeyLabels,
                         ::testing::Values(LabelCase{KeyCode::Space, "Space"}, LabelCase{KeyCode::LeftArrow, "Left Arrow"},
                                           LabelCase{KeyCode::Alpha7, "7"}, LabelCase{KeyCode::LeftShift, "Left Shift"},
                                           LabelCase{KeyCode::Q, "Q"}));

} // namespace
} // namespace vellorin
