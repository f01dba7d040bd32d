// The names components meet through: scenes and the build order of the missions, tags, objects looked up by
// name, names compared on touch or hit, and the messages sent by name. Scene content uses the same literals.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace vellorin::scenes {

inline constexpr const char* MainMenu = "MainMenu_New";
inline constexpr const char* Store = "Store";
inline constexpr const char* MissionSelection = "MissionSelection";
inline constexpr const char* Level1 = "Level1";
inline constexpr const char* Level2 = "Level2";
inline constexpr const char* Level3 = "Level3";
inline constexpr const char* Level4 = "Level4";
inline constexpr const char* Level5 = "Level5";
inline constexpr const char* Level6 = "Level6";
inline constexpr const char* Level7 = "Level7";
inline constexpr const char* Level8 = "Level8";
inline constexpr const char* Level9 = "Level9";
inline constexpr const char* OldMainMenu = "MainMenu 1"; // never loaded, only compared

// The missions sit at consecutive build indices: "Level1" at 3 up to "Level9" at 11.
inline constexpr int firstMissionIndex = 3;
inline constexpr int lastMissionIndex = 11;

// Mission number 1..9 of a build index, none outside the missions.
inline std::optional<int> missionNumber(int buildIndex) {
    if (buildIndex < firstMissionIndex || buildIndex > lastMissionIndex) return std::nullopt;
    return buildIndex - (firstMissionIndex - 1);
}

} // namespace vellorin::scenes

namespace vellorin::tags {

inline constexpr const char* EnemyRoot = "EnemyRoot";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* EnemyHead = "EnemyHead";
inline constexpr const char* Dog = "Dog";
inline constexpr const char* Civilian = "Civilian";
inline constexpr const char* HeliRocket = "HeliRocket";
inline constexpr const char* Lock = "Lock";
inline constexpr const char* Player = "Player";
inline constexpr const char* Concrete = "Concrete";
inline constexpr const char* RedRock = "RedRock";
inline constexpr const char* Snow = "Snow";
inline constexpr const char* Wood = "Wood";
inline constexpr const char* Metal = "Metal";
inline constexpr const char* DirtAndDust = "DirtAndDust";
inline constexpr const char* MyActionCam = "myActionCam";
inline constexpr const char* MyActionCamBlur = "myActionCamBlur";
inline constexpr const char* Gun = "gun";
inline constexpr const char* HoMover = "HoMover";
inline constexpr const char* HeliForwardPoint = "HelIForwardPoint";
inline constexpr const char* Map = "Map";
inline constexpr const char* MissionPlace = "MissionPlace";
inline constexpr const char* OpenMissionPlace = "OpenMissionPlace";
inline constexpr const char* LockedMissionPlace = "LockedMissionPlace";
// The engine's own: every object starts untagged, and the main camera is found by its tag.
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* MainCamera = "MainCamera";

// Every tag scene content may carry; content checks reject any other.
inline constexpr std::array all = {
    EnemyRoot, Enemy, EnemyHead, Dog, Civilian, HeliRocket, Lock, Player, Concrete, RedRock, Snow, Wood, Metal,
    DirtAndDust, MyActionCam, MyActionCamBlur, Gun, HoMover, HeliForwardPoint, Map, MissionPlace, OpenMissionPlace,
    LockedMissionPlace, Untagged, MainCamera};

inline bool isKnown(std::string_view tag) {
    return tag.empty() || std::any_of(all.begin(), all.end(), [&](const char* known) { return tag == known; });
}

} // namespace vellorin::tags

namespace vellorin::objects {

inline constexpr const char* Player = "Player";
inline constexpr const char* GameController = "GameController";
inline constexpr const char* ImpFunctions = "ImpFunctions";
inline constexpr const char* EnemiesCounter = "EnemiesCounter";
inline constexpr const char* BulletsCounter = "BulletsCounter";
inline constexpr const char* HealthBar = "HealthBar";
inline constexpr const char* HealthText = "HealthText";
inline constexpr const char* Slider = "Slider";
inline constexpr const char* ZoomValueText = "ZoomValueText";
inline constexpr const char* LeftArrow = "LeftArrow";
inline constexpr const char* RightArrow = "RightArrow";
inline constexpr const char* LeftGlow = "LeftGlow";
inline constexpr const char* RightGlow = "RightGlow";
inline constexpr const char* LowHealthSound = "LowHealthSound";
inline constexpr const char* OnScreenBloodEffect = "OnScreenBloodEffect";
inline constexpr const char* OnScreenBloodEffectTank = "OnScreenBloodEffectTank";
inline constexpr const char* MissionCongratsLine = "MissionCongratsLine";
inline constexpr const char* MissionCompleteSound = "MissionCompleteSound";
inline constexpr const char* M24Gun = "M24_Gun";
inline constexpr const char* PlayerMovementSound = "PlayerMovementSound";
inline constexpr const char* SeePlayerPoint = "SeePlayerPoint";
inline constexpr const char* DrivingSoldier = "DrivingSoldier";
inline constexpr const char* ClimbingSlodier = "ClimbingSlodier";
inline constexpr const char* MovingTank = "MovingTank";
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* ActionCamera = "ActionCamera";
inline constexpr const char* FPSCamera = "FPSCamera";
inline constexpr const char* GUICamera = "GUICamera";
inline constexpr const char* StoreController = "StoreController";
inline constexpr const char* Map = "Map";
// The desktop controls screen's panel, shown over the menus while it is open.
inline constexpr const char* ControlsPanel = "ControlsPanel";

// Names compared rather than looked up.
inline constexpr const char* Prisoner = "Prisoner";
inline constexpr const char* Dog = "Dog";
inline constexpr const char* SitStandEnemy = "SitStandEnemy";
inline constexpr const char* First3Instantiater = "First 3 Instantiater";
inline constexpr const char* Second3Instantiater = "second 3 Instantiater";
inline constexpr const char* CinematicBulletClone = "AS_Bullet_BlurAC 1(Clone)";
inline constexpr const char* CancelBtn = "CancelBtn";
inline constexpr const char* MilitaryJeepYellow = "military_jeep_yellow";
inline constexpr const char* Commanche = "Commanche";
inline constexpr const char* SoldierBaseReleaseA1 = "SoldierBaseReleaseA1";

} // namespace vellorin::objects

namespace vellorin::messages {

inline constexpr const char* ApplyDamage = "ApplyDamage";     // float damage; to an object named "Prisoner"
inline constexpr const char* FirstFireDone = "FirstFireDone"; // no argument; to "ImpFunctions"

} // namespace vellorin::messages
