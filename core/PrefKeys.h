// Every key the game keeps in the saved preferences, the builders of the indexed ones ("Gun2Bought",
// "level7Clear") and the two sound switches. Booleans are strings compared exactly: "True"/"False" for the
// sound switches and ownership marks, "true"/"false" for the mission-cleared flags; never mix the two.
#pragma once

#include <string>

#include "engine/prefs/Prefs.h"

namespace vellorin::prefkeys {

// Settings.
inline constexpr const char* SoundOn = "SoundOn";       // string "True"/"False"; empty reads as off
inline constexpr const char* MusicOn = "MusicOn";       // string "True"/"False"; empty reads as off
inline constexpr const char* Policy = "policy";         // int 1 once the privacy notice is accepted
inline constexpr const char* FirstTime = "FirstTime";   // string "False" once the in-game help is done
inline constexpr const char* RotaterInt = "rotaterInt"; // int 1 after a store arrow, 0 once the turntable saw it

// Desktop controls (ControlSettings reads and writes them; an absent or damaged value reads as the default).
inline constexpr const char* AimSensitivity = "AimSensitivity";             // int percent of the normal aim speed
inline constexpr const char* AimSensitivityScoped = "AimSensitivityScoped"; // int percent, through the scope
inline constexpr const char* InvertAim = "InvertAim";                       // string "True"/"False": up and down swapped
inline constexpr const char* KeyPrefix = "Key"; // + action ("KeyFire", "KeyMoveLeft"): string, the key's name
// The player's sound and picture settings (core/PlayerSettings.h reads and writes them).
inline constexpr const char* EffectsVolume = "EffectsVolume";     // int percent 0..100; absent: 100
inline constexpr const char* MusicVolume = "MusicVolume";         // int percent 0..100; absent: 100
inline constexpr const char* FullScreen = "FullScreen";           // string "True"/"False"; absent: "False"
inline constexpr const char* Shadows = "Shadows";                 // string "Off"/"Low"/"High"; absent: "High"
inline constexpr const char* ResolutionScale = "ResolutionScale"; // int percent 50, 75 or 100, or 0: Auto; absent: 0

// Player account.
inline constexpr const char* TotalCash = "TotalCash";             // int coins, never below 0
inline constexpr const char* TotalBullets = "TotalBullets";       // int bullets carried into missions
inline constexpr const char* TotalHealthKits = "TotalHealthKits"; // int kits carried
inline constexpr const char* GunEquipped = "GunEquipped";         // int 0..4
inline constexpr const char* ArmourEquipped = "ArmourEquipped";   // int 0..4; anything else (10) is no armour

// Keys of the weapon package that the game's own code never reads.
inline constexpr const char* Cash = "cash";
inline constexpr const char* Sound = "sound";

// The two spellings of a stored boolean.
inline constexpr const char* True = "True";
inline constexpr const char* False = "False";
inline constexpr const char* cleared = "true";
inline constexpr const char* notCleared = "false";

// prefix + index in decimal + suffix.
inline std::string indexed(const char* prefix, int index, const char* suffix) {
    return prefix + std::to_string(index) + suffix;
}

inline std::string gunBought(int i) { return indexed("Gun", i, "Bought"); }
inline std::string armourBought(int i) { return indexed("Armour", i, "Bought"); }
inline std::string healthKitBought(int i) { return indexed("HealthKit", i, "Bought"); }
inline std::string bulletsBought(int i) { return indexed("Bullets", i, "Bought"); }
inline std::string gunEquipped(int i) { return indexed("Gun", i, "Equipped"); }
inline std::string armourEquipped(int i) { return indexed("Armour", i, "Equipped"); }
inline std::string levelClear(int mission) { return indexed("level", mission, "Clear"); }

} // namespace vellorin::prefkeys

namespace vellorin {

// Sound effects and music play only when their switch is exactly "True".
inline bool soundOn(const Prefs& prefs) { return prefs.getString(prefkeys::SoundOn) == prefkeys::True; }
inline bool musicOn(const Prefs& prefs) { return prefs.getString(prefkeys::MusicOn) == prefkeys::True; }

} // namespace vellorin
