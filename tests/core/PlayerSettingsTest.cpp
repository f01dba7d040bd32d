// The player's sound and picture settings as stored: defaults for a fresh save, what a stored value reads as
// (odd ones included), a write read back, the buttons' rounds through the choices and the volume's loudness.
#include <gtest/gtest.h>

#include "core/PlayerSettings.h"
#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

TEST(PlayerSettingsTest, AFreshSavePlaysAtFullVolumeInAWindowWithHighShadowsAtTheAutoResolution) {
    // The store is a temporary that is gone after this statement, so the settings have to hold
    // their own values.
    const PlayerSettings s = PlayerSettings::read(Prefs::inMemory());
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.shadows, ShadowQuality::High);
    EXPECT_EQ(s.resolutionScale, PlayerSettings::autoResolution);
}

// One row of the table below: what is put into an empty store and the whole settings object
// expected back, so a row also checks that the fields it leaves alone keep their defaults.
struct Stored {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and
    // usable as an identifier part, without spaces or dashes.
    const char* name;
    // A plain function pointer, so the lambdas in the rows can't capture anything.
    void (*store)(Prefs&);
    PlayerSettings expected;
};

// Builds an expected value from the defaults with one edit applied, so a row names just the field
// that should differ.
PlayerSettings with(void (*edit)(PlayerSettings&)) {
    PlayerSettings s;
    edit(s);
    return s;
}

class PlayerSettingsStored : public ::testing::TestWithParam<Stored> {};

TEST_P(PlayerSettingsStored, ReadsAs) {
    Prefs prefs = Prefs::inMemory();
    GetParam().store(prefs);
    EXPECT_EQ(PlayerSettings::read(prefs), GetParam().expected);
}

// Keys are spelt out here instead of taken from prefkeys, so changing a key's text breaks the rows
// that expect a non-default value. Volumes are clamped, not reset: -5 reads as 0, where a fallback
// to the default would give 100. Strings match by exact case, so "true" leaves full screen off and
// "off" leaves shadows High. A resolution of 10 goes to auto, not to the nearest choice.
INSTANTIATE_TEST_SUITE_P(
    Values, PlayerSettingsStored,
    ::testing::Values(
        Stored{"QuietEffects", [](Prefs& p) { p.setInt("EffectsVolume", 30); }, with([](PlayerSettings& s) { s.effectsVolume = 30; })},
        Stored{"SilentMusic", [](Prefs& p) { p.setInt("MusicVolume", 0); }, with([](PlayerSettings& s) { s.musicVolume = 0; })},
        Stored{"VolumeAboveFullIsFull", [](Prefs& p) { p.setInt("MusicVolume", 400); }, PlayerSettings{}},
        Stored{"VolumeBelowZeroIsSilent", [](Prefs& p) { p.setInt("EffectsVolume", -5); }, with([](PlayerSettings& s) { s.effectsVolume = 0; })},
        Stored{"FullScreen", [](Prefs& p) { p.setString("FullScreen", "True"); }, with([](PlayerSettings& s) { s.fullScreen = true; })},
        Stored{"FullScreenOnlyForExactlyTrue", [](Prefs& p) { p.setString("FullScreen", "true"); }, PlayerSettings{}},
        Stored{"ShadowsOff", [](Prefs& p) { p.setString("Shadows", "Off"); }, with([](PlayerSettings& s) { s.shadows = ShadowQuality::Off; })},
        Stored{"ShadowsLow", [](Prefs& p) { p.setString("Shadows", "Low"); }, with([](PlayerSettings& s) { s.shadows = ShadowQuality::Low; })},
        Stored{"UnknownShadowsAreHigh", [](Prefs& p) { p.setString("Shadows", "off"); }, PlayerSettings{}},
        Stored{"HalfResolution", [](Prefs& p) { p.setInt("ResolutionScale", 50); }, with([](PlayerSettings& s) { s.resolutionScale = 50; })},
        Stored{"FullResolution", [](Prefs& p) { p.setInt("ResolutionScale", 100); }, with([](PlayerSettings& s) { s.resolutionScale = 100; })},
        Stored{"AResolutionNotOfferedIsAuto", [](Prefs& p) { p.setInt("ResolutionScale", 10); }, PlayerSettings{}},
        Stored{"TheSwitchesAreNotTheVolumes", [](Prefs& p) { p.setString("SoundOn", "False"); }, PlayerSettings{}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PlayerSettingsTest, WhatIsWrittenIsReadBackUnderItsOwnKeys) {
    Prefs prefs = Prefs::inMemory();
    // Each value differs from its default, and the two volumes from each other, so a field left
    // unwritten or stored under the other's key would show.
    const PlayerSettings s{.effectsVolume = 40, .musicVolume = 70, .fullScreen = true, .shadows = ShadowQuality::Low,
                           .resolutionScale = 75};
    s.write(prefs);
    EXPECT_EQ(PlayerSettings::read(prefs), s);
    EXPECT_EQ(prefs.getInt(prefkeys::EffectsVolume), 40);
    EXPECT_EQ(prefs.getInt(prefkeys::MusicVolume), 70);
    EXPECT_EQ(prefs.getString(prefkeys::FullScreen), "True");
    EXPECT_EQ(prefs.getString(prefkeys::Shadows), "Low");
    EXPECT_EQ(prefs.getInt(prefkeys::ResolutionScale), 75);
    // Writing must leave the sound switch alone: it is a separate preference, not derived from the
    // volumes.
    EXPECT_FALSE(prefs.hasKey(prefkeys::SoundOn));
}

// Both rounds are closed: shadows go High, Off, Low, High, and resolution goes auto, 50, 75, 100,
// auto. A new choice needs a link in its round, or the button could never reach it.
TEST(PlayerSettingsTest, TheButtonsGoRoundTheirChoices) {
    EXPECT_EQ(nextShadowQuality(ShadowQuality::High), ShadowQuality::Off);
    EXPECT_EQ(nextShadowQuality(ShadowQuality::Off), ShadowQuality::Low);
    EXPECT_EQ(nextShadowQuality(ShadowQuality::Low), ShadowQuality::High);
    EXPECT_EQ(nextResolutionScale(100), PlayerSettings::autoResolution);
    EXPECT_EQ(nextResolutionScale(PlayerSettings::autoResolution), 50);
    EXPECT_EQ(nextResolutionScale(50), 75);
    EXPECT_EQ(nextResolutionScale(75), 100);
}

// Half the slider gives 0.5 * 0.5 = 0.25. A share above 100 is capped before it counts: 150 gives
// 1, not 2.25.
TEST(PlayerSettingsTest, LoudnessIsTheSquareOfTheSlidersShare) {
    EXPECT_FLOAT_EQ(PlayerSettings::loudness(100), 1.0f);
    EXPECT_FLOAT_EQ(PlayerSettings::loudness(50), 0.25f);
    EXPECT_FLOAT_EQ(PlayerSettings::loudness(0), 0.0f);
    EXPECT_FLOAT_EQ(PlayerSettings::loudness(150), 1.0f);
}

} // namespace
} // namespace vellorin
