// The player's sound and picture settings, saved in the preferences under keys of their own (core/PrefKeys.h).
// The sound and music switches keep their keys and still mute; the volumes sit under them. A key never written,
// or holding a value this game never writes, reads as its default, so a hand-edited or older save still plays.
#pragma once

#include <array>
#include <string_view>

namespace vellorin {

class Prefs;

enum class ShadowQuality { Off, Low, High };

struct PlayerSettings {
    static constexpr int maxVolume = 100;
    // "Auto": the share follows the frame rate, from half the width and height up to all of them.
    static constexpr int autoResolution = 0;
    // The shares of the window's pixels the 3D view can be drawn at, in percent, smallest first after Auto.
    static constexpr std::array<int, 4> resolutionScales{autoResolution, 50, 75, 100};

    int effectsVolume = maxVolume; // percent
    int musicVolume = maxVolume;   // percent
    bool fullScreen = false;
    ShadowQuality shadows = ShadowQuality::High;
    int resolutionScale = autoResolution; // one of resolutionScales

    static PlayerSettings read(const Prefs& prefs);
    // Stores each setting under its key.
    void write(Prefs& prefs) const;

    // A volume's share of full loudness: the square of the slider's position, which the ear hears as even steps.
    static float loudness(int volumePercent);

    bool operator==(const PlayerSettings&) const = default;
};

// "Off", "Low", "High": the stored value, also shown in the settings panel.
std::string_view shadowQualityName(ShadowQuality quality);
// The next setting round the list, for a button that steps through them.
ShadowQuality nextShadowQuality(ShadowQuality quality);
int nextResolutionScale(int percent);

} // namespace vellorin
