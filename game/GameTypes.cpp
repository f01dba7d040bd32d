// One line per game component type, grouped by folder; registering twice is harmless.
#include "game/GameTypes.h"

#include "ads/CallTestAds.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/HealthHandler.h"
#include "core/ImpEnemyTasks.h"
#include "core/OnscreenBlood.h"
#include "core/PlayerHideOutEffects.h"
#include "core/SpecificGameOverCondition.h"
#include "core/startDecreasingHealth.h"
#include "enemies/ActivateAI.h"
#include "enemies/ActivateMeAfterEnemyDeath.h"
#include "enemies/ActiveAfterFirstFire.h"
#include "enemies/AwakeTheEnvironment.h"
#include "enemies/BGMusicLevel1n2.h"
#include "enemies/BeforeFireIdleAnims.h"
#include "enemies/BloodSpread.h"
#include "enemies/ChildEnemyDeathCode.h"
#include "enemies/DecreaseMySound.h"
#include "enemies/DestroyWhenNear.h"
#include "enemies/DogFollowAI.h"
#include "enemies/EffectSoundController.h"
#include "enemies/EnemyAISwitcher.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "enemies/FlyHeliAtPath.h"
#include "enemies/HeliDestroy.h"
#include "enemies/LeaderAddressSwitcher.h"
#include "enemies/LeaderAddressing.h"
#include "enemies/MissionPathMover.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/NewEnemyActivator.h"
#include "enemies/PrisonerAI.h"
#include "enemies/RandomDeathAnims.h"
#include "enemies/ReusableAsset.h"
#include "enemies/RocketPropeller.h"
#include "enemies/Rotate.h"
#include "enemies/RotateMe.h"
#include "enemies/SetActiveFalseTimer.h"
#include "enemies/ShakeScreen.h"
#include "enemies/SirenSound.h"
#include "enemies/SoldierActivation.h"
#include "enemies/SoldierReachHeli.h"
#include "enemies/StartHeli.h"
#include "enemies/TankTurretRotator.h"
#include "enemies/TargetIndicatorScript.h"
#include "enemies/ThunderingEffects.h"
#include "enemies/TyreRotator.h"
#include "enemies/VehiclesAi.h"
#include "enemies/deleteFakeEnemy.h"
#include "enemies/hfhhf.h"
#include "enemies/rotatebullet.h"
#include "enemies/size.h"
#include "enemies/velocityMinimizer.h"
#include "engine/base/TypeRegistry.h"
#include "frontend/AimSettingsRows.h"
#include "frontend/ControlsScreen.h"
#include "frontend/FirstSet.h"
#include "frontend/FirstTimeChecker.h"
#include "frontend/GamePlayHelp.h"
#include "frontend/LevelPlanesFuncs.h"
#include "frontend/LoadFromResouces.h"
#include "frontend/MenuController.h"
#include "frontend/MissionActivator.h"
#include "frontend/MissionSelection_CS.h"
#include "frontend/OnStartInitializations.h"
#include "frontend/SelectionLevel.h"
#include "frontend/SoundAndPictureSettings.h"
#include "frontend/SplashScreen.h"
#include "frontend/TM.h"
#include "frontend/TouchHandler.h"
#include "frontend/TyperEffect.h"
#include "frontend/TyperEffectLevel3.h"
#include "frontend/UnlockedMissionImageSelector.h"
#include "frontend/menu.h"
#include "game/GameRules.h"
#include "sniper/BinocAnimSkipBtn.h"
#include "sniper/BinocularCameraScript.h"
#include "sniper/BulletDamage.h"
#include "sniper/CameraAfterHitObject.h"
#include "sniper/CanvasHideOnAcCam.h"
#include "sniper/EyepieceMask.h"
#include "sniper/Hit_Body.h"
#include "sniper/ImpFunctions.h"
#include "sniper/MagnifierController.h"
#include "sniper/OnlyForActionCameraNew.h"
#include "sniper/RocketHitDetection.h"
#include "sniper/movment.h"
#include "sniper/myActionCam.h"
#include "sniper/smoothlookAtCS.h"
#include "store/GObuttons.h"
#include "store/StoreCashCheck.h"
#include "store/StoreController.h"
#include "store/rotater.h"

namespace vellorin {

// Installs the game's rules, then enters the game's component types in the registry, each under a
// string equal to its class name. Scene files name a component by that string, so the strings are
// data that scenes depend on, whereas a C++ class can be renamed without touching them. The
// engine's own types come from registerEngineTypes and have no place in this list. A new game
// component needs its include above and one add line here.
void registerGameTypes(TypeRegistry& registry) {
    // Sets the current KitRules and the ad manager's reward callback by plain assignment, so a
    // second call writes the same values again. None of this depends on the registry passed in:
    // whoever registers the types gets the button, alarm, bullet and reward rules with them.
    installGameRules();

    // The rules just installed lean on this class: its static isPause, isMissionComplete and
    // isGameOver hide the touch buttons, and an earned reward calls respawnReward on its instance,
    // or does nothing when there is none.
    registry.add<GameController>("GameController");
    registry.add<HealthHandler>("HealthHandler");
    registry.add<ImpEnemyTasks>("ImpEnemyTasks");
    registry.add<OnscreenBlood>("OnscreenBlood");
    registry.add<PlayerHideOutEffects>("PlayerHideOutEffects");
    registry.add<SpecificGameOverCondition>("SpecificGameOverCondition");
    registry.add<startDecreasingHealth>("startDecreasingHealth");

    // The sniper types stand in two places: these six, and a second run further down from
    // myActionCam to EyepieceMask. Look in both before adding one.
    registry.add<Hit_Body>("Hit_Body");
    registry.add<BulletDamage>("BulletDamage");
    registry.add<RocketHitDetection>("RocketHitDetection");
    // The alarm rule sends FirstFireDone to an object it finds through a constant of this name.
    // That lookup goes by object name, so it does not depend on the string registered here.
    registry.add<ImpFunctions>("ImpFunctions");
    registry.add<movment>("movment");
    registry.add<MagnifierController>("MagnifierController");

    // Frontend types are spread over three runs: these three, then SplashScreen to FirstSet, then
    // SelectionLevel to TM.
    registry.add<GamePlayHelp>("GamePlayHelp");
    registry.add<ControlsScreen>("ControlsScreen");
    registry.add<AimSettingsRows>("AimSettingsRows");

    // The enemies folder is kept in one run, up to HeliDestroy. Its order differs from that of the
    // includes, so compare the two by name when checking that a type is listed.
    registry.add<RandomDeathAnims>("RandomDeathAnims");
    registry.add<EnemypetrolAI>("EnemypetrolAI");
    registry.add<FiringScript>("FiringScript");
    registry.add<MobileAttackEnemyAI>("MobileAttackEnemyAI");
    registry.add<ActivateAI>("ActivateAI");
    // The alarm rule looks at the registered names on the climber's and the tank's objects and
    // enables disabled components whose name ends in PathMover. With another ending here, a mover
    // of this type would no longer set off at the first shot.
    registry.add<MissionPathMover>("MissionPathMover");
    registry.add<DogFollowAI>("DogFollowAI");
    registry.add<PrisonerAI>("PrisonerAI");
    registry.add<ActivateMeAfterEnemyDeath>("ActivateMeAfterEnemyDeath");
    registry.add<ActiveAfterFirstFire>("ActiveAfterFirstFire");
    registry.add<BeforeFireIdleAnims>("BeforeFireIdleAnims");
    registry.add<ChildEnemyDeathCode>("ChildEnemyDeathCode");
    registry.add<DestroyWhenNear>("DestroyWhenNear");
    registry.add<EnemyAISwitcher>("EnemyAISwitcher");
    registry.add<LeaderAddressSwitcher>("LeaderAddressSwitcher");
    registry.add<LeaderAddressing>("LeaderAddressing");
    registry.add<NewEnemyActivator>("NewEnemyActivator");
    registry.add<SoldierActivation>("SoldierActivation");
    registry.add<deleteFakeEnemy>("deleteFakeEnemy");
    registry.add<BloodSpread>("BloodSpread");
    registry.add<ThunderingEffects>("ThunderingEffects");
    registry.add<SirenSound>("SirenSound");
    registry.add<EffectSoundController>("EffectSoundController");
    registry.add<DecreaseMySound>("DecreaseMySound");
    registry.add<BGMusicLevel1n2>("BGMusicLevel1n2");
    registry.add<ShakeScreen>("ShakeScreen");
    registry.add<AwakeTheEnvironment>("AwakeTheEnvironment");
    registry.add<SetActiveFalseTimer>("SetActiveFalseTimer");
    registry.add<ReusableAsset>("ReusableAsset");
    registry.add<Rotate>("Rotate");
    registry.add<RotateMe>("RotateMe");
    // This is the class vellorin::size from enemies/size.h, not the standard library's std::size.
    registry.add<size>("size");
    registry.add<TargetIndicatorScript>("TargetIndicatorScript");
    registry.add<hfhhf>("hfhhf");
    registry.add<velocityMinimizer>("velocityMinimizer");
    registry.add<VehiclesAi>("VehiclesAi");
    registry.add<TankTurretRotator>("TankTurretRotator");
    registry.add<RocketPropeller>("RocketPropeller");
    registry.add<EnemyHeliAI>("EnemyHeliAI");
    registry.add<StartHeli>("StartHeli");
    registry.add<SoldierReachHeli>("SoldierReachHeli");
    registry.add<FlyHeliAtPath>("FlyHeliAtPath");
    registry.add<TyreRotator>("TyreRotator");
    registry.add<rotatebullet>("rotatebullet");
    registry.add<HeliDestroy>("HeliDestroy");

    registry.add<SplashScreen>("SplashScreen");
    registry.add<MenuController>("MenuController");
    registry.add<SoundAndPictureSettings>("SoundAndPictureSettings");
    // A separate type from MenuController above. Scenes that use it depend on the field and
    // operation names in menu::describe as well as on this string.
    registry.add<menu>("menu");
    registry.add<FirstTimeChecker>("FirstTimeChecker");
    registry.add<OnStartInitializations>("OnStartInitializations");
    registry.add<LoadFromResouces>("LoadFromResouces");
    registry.add<FirstSet>("FirstSet");
    // The second run of sniper types starts here, in the same block as the frontend types before
    // it.
    registry.add<myActionCam>("myActionCam");
    registry.add<smoothlookAtCS>("smoothlookAtCS");
    registry.add<CameraAfterHitObject>("CameraAfterHitObject");
    registry.add<CanvasHideOnAcCam>("CanvasHideOnAcCam");
    registry.add<OnlyForActionCameraNew>("OnlyForActionCameraNew");
    registry.add<BinocularCameraScript>("BinocularCameraScript");
    registry.add<BinocAnimSkipBtn>("BinocAnimSkipBtn");
    registry.add<EyepieceMask>("EyepieceMask");

    // The older menu sets this class's static imageCount to 1 before it loads the mission
    // selection, so that value is shared by the class and not held by one component.
    registry.add<SelectionLevel>("SelectionLevel");
    registry.add<MissionActivator>("MissionActivator");
    registry.add<UnlockedMissionImageSelector>("UnlockedMissionImageSelector");
    registry.add<LevelPlanesFuncs>("LevelPlanesFuncs");
    // The campaign bot finds this component by its class and compares its LevelSelected with a
    // scene name such as Level3 before it presses Play.
    registry.add<MissionSelection_CS>("MissionSelection_CS");
    registry.add<TyperEffect>("TyperEffect");
    registry.add<TyperEffectLevel3>("TyperEffectLevel3");
    registry.add<TouchHandler>("TouchHandler");
    registry.add<TM>("TM");

    // The campaign bot reads this component's tab flags, counters and price lists to choose its
    // next touch, so a change to those members also reaches qa/CampaignGuide.cpp.
    registry.add<StoreController>("StoreController");
    registry.add<StoreCashCheck>("StoreCashCheck");
    registry.add<GObuttons>("GObuttons");
    registry.add<rotater>("rotater");

    // Its static rewardEarned was set by installGameRules above, so the reward callback is in
    // place before a scene can create this component from the registry.
    registry.add<adsManager>("adsManager");
    registry.add<CallTestAds>("CallTestAds");
}

} // namespace vellorin
