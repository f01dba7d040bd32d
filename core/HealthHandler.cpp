// One hit per switching on: armour first, then health, with the hit sounds and the low-health loop.
#include "core/HealthHandler.h"

#include "core/HitStrength.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace vellorin {

void HealthHandler::describe(Describe<HealthHandler>& d) {
    d.field<&HealthHandler::bloodTextureGO>("bloodTextureGO")
        .field<&HealthHandler::healthBarWidth>("healthBarWidth")
        .field<&HealthHandler::ArmourBarWidth>("ArmourBarWidth")
        .field<&HealthHandler::armourHealthText>("armourHealthText")
        .field<&HealthHandler::IhaveArmour>("IhaveArmour")
        .field<&HealthHandler::armourHitsRemaining>("armourHitsRemaining")
        .field<&HealthHandler::ArmourSubtractFactor>("ArmourSubtractFactor")
        .field<&HealthHandler::HealthSubtractFactor>("HealthSubtractFactor")
        .field<&HealthHandler::vestGetHit>("vestGetHit")
        .field<&HealthHandler::playerGetHit>("playerGetHit")
        .field<&HealthHandler::increaseHealthBtn>("increaseHealthBtn")
        .field<&HealthHandler::lowHealthSound>("lowHealthSound")
        .op<&HealthHandler::HitArmour>("HitArmour")
        .op<&HealthHandler::HitPlayer>("HitPlayer")
        .op<&HealthHandler::DisableMe>("DisableMe");
}

void HealthHandler::OnEnable() {
    invoke("HitArmour", 0.2f);
    invoke("DisableMe", 1.0f);
}

void HealthHandler::Start() {
    // Later missions hit softer; the others keep what the scene set.
    const float perHit = healthTakenPerHit(SceneManager::of(world()).activeSceneName());
    if (perHit != defaultHealthPerHit) HealthSubtractFactor = perHit;
    if (auto armour = armourStrength(world().prefs().getInt(prefkeys::ArmourEquipped))) {
        armourHitsRemaining = armour->hitsCounter;
        ArmourSubtractFactor = armour->takenPerHit;
        IhaveArmour = true;
    }
}

void HealthHandler::HitArmour() {
    if (armourHitsRemaining < 0 || !IhaveArmour) return HitPlayer();
    if (enemiesLeft(world()) == 0) return; // no one shooting
    // The bar is shared with the other decreasers and the blood overlay, which can wear it out before this
    // counter runs down; the armour is gone then, so the hit goes to health.
    if (meterScale(ArmourBarWidth) <= 0.05f) return HitPlayer();
    setMeterScale(ArmourBarWidth, meterScale(ArmourBarWidth) - ArmourSubtractFactor);
    setText(armourHealthText, std::to_string(armourHitsRemaining));
    --armourHitsRemaining;
    if (meterScale(ArmourBarWidth) > 0.1f) playEffect(*this, vestGetHit);
}

void HealthHandler::HitPlayer() {
    if (meterScale(healthBarWidth) < 0.57f && world().prefs().getInt(prefkeys::TotalHealthKits) > 0) {
        startAttention(increaseHealthBtn);
        Log::debug("animation chalao!");
    }
    showObject(bloodTextureGO, true);
    if (meterScale(healthBarWidth) > 0.05f) {
        if (meterScale(healthBarWidth) > 0.1f) playEffect(*this, playerGetHit);
        setMeterScale(healthBarWidth, meterScale(healthBarWidth) - HealthSubtractFactor);
    }
    setAudioEnabled(lowHealthSound, lowHealthLoopWanted(world(), meterScale(healthBarWidth)));
}

} // namespace vellorin
