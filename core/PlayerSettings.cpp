/*
 * Turns stored preferences into a PlayerSettings value and back, and steps the settings that cycle
 * through a list. Reading checks each value by itself, so one bad entry falls back or is clamped
 * without disturbing the others. The shadow names serve both directions: write stores what
 * shadowQualityName returns, and shadowsOf finds the quality by comparing with those same names.
 */
#include "core/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

namespace {

constexpr std::array<ShadowQuality, 3> shadowQualities{ShadowQuality::Off, ShadowQuality::Low, ShadowQuality::High};

// The key is tested first so that a volume never saved is full, while a stored 0 stays silent.
// Out-of-range values are clamped: 130 reads as 100, -5 as 0.
int volumeOf(const Prefs& prefs, const char* key) {
    if (!prefs.hasKey(key)) return PlayerSettings::maxVolume;
    return std::clamp(prefs.getInt(key), 0, PlayerSettings::maxVolume);
}

ShadowQuality shadowsOf(const Prefs& prefs) {
    // The match is exact, so "low" is not Low and gives the default, High.
    const std::string stored = prefs.getString(prefkeys::Shadows);
    for (ShadowQuality q : shadowQualities)
        if (stored == shadowQualityName(q)) return q;
    return PlayerSettings{}.shadows;
}

int resolutionScaleOf(const Prefs& prefs) {
    const auto& scales = PlayerSettings::resolutionScales;
    const int stored = prefs.getInt(prefkeys::ResolutionScale);
    // A scale outside the list, such as 60, becomes the default, 0 (Auto).
    return std::find(scales.begin(), scales.end(), stored) != scales.end() ? stored : PlayerSettings{}.resolutionScale;
}

} // namespace

PlayerSettings PlayerSettings::read(const Prefs& prefs) {
    PlayerSettings s;
    s.effectsVolume = volumeOf(prefs, prefkeys::EffectsVolume);
    s.musicVolume = volumeOf(prefs, prefkeys::MusicVolume);
    s.fullScreen = prefs.getString(prefkeys::FullScreen) == prefkeys::True;
    s.shadows = shadowsOf(prefs);
    s.resolutionScale = resolutionScaleOf(prefs);
    return s;
}

void PlayerSettings::write(Prefs& prefs) const {
    prefs.setInt(prefkeys::EffectsVolume, std::clamp(effectsVolume, 0, maxVolume));
    prefs.setInt(prefkeys::MusicVolume, std::clamp(musicVolume, 0, maxVolume));
    prefs.setString(prefkeys::FullScreen, fullScreen ? prefkeys::True : prefkeys::False);
    prefs.setString(prefkeys::Shadows, std::string(shadowQualityName(shadows)));
    // Unlike the volumes, the scale is stored unchecked; only reading tests it against the list.
    prefs.setInt(prefkeys::ResolutionScale, resolutionScale);
}

float PlayerSettings::loudness(int volumePercent) {
    // Clamping keeps the result within 0 to 1; a volume of 50 gives 0.5 * 0.5 = 0.25.
    const float share = static_cast<float>(std::clamp(volumePercent, 0, maxVolume)) / static_cast<float>(maxVolume);
    return share * share;
}

std::string_view shadowQualityName(ShadowQuality quality) {
    switch (quality) {
    case ShadowQuality::Off: return "Off";
    case ShadowQuality::Low: return "Low";
    case ShadowQuality::High: return "High";
    }
    return "High";
}

ShadowQuality nextShadowQuality(ShadowQuality quality) {
    const auto at = std::find(shadowQualities.begin(), shadowQualities.end(), quality);
    // Off, Low, High, then Off again; the end test must come before at + 1 is formed.
    return at == shadowQualities.end() || at + 1 == shadowQualities.end() ? shadowQualities.front() : *(at + 1);
}

int nextResolutionScale(int percent) {
    const auto& scales = PlayerSettings::resolutionScales;
    // Finds the first scale above the current one, which needs the list in ascending order: 0
    // gives 50, 60 gives 75, and 100 wraps to 0.
    const auto above = std::upper_bound(scales.begin(), scales.end(), percent);
    return above == scales.end() ? scales.front() : *above;
}

} // namespace vellorin
