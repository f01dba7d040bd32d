/*
 * Writes a fresh random local depth each frame until the timer or the enemy count runs out, then
 * holds the shaken transform at its local origin.
 */
#include "enemies/ShakeScreen.h"

#include "core/SceneVocabulary.h"
#include "engine/base/World.h"

namespace vellorin {

void ShakeScreen::describe(Describe<ShakeScreen>& d) {
    d.field<&ShakeScreen::camera>("camera")
        .field<&ShakeScreen::shake>("shake")
        .field<&ShakeScreen::shakeAmount>("shakeAmount")
        .field<&ShakeScreen::decreaseFactor>("decreaseFactor");
}

Transform& ShakeScreen::shaken() const { return camera ? camera->transform() : transform(); }

void ShakeScreen::Update() {
    Transform& target = shaken();
    if (shake > 0.0f && world().countWithTag(tags::EnemyRoot) > 0) {
        const glm::vec3 at = target.localPosition();
        const float depth = world().random().insideUnitSphere().z;
        // Depth is replaced, not added to, so it cannot drift: at 0.7 it stays between -0.7 and
        // 0.7.
        target.setLocalPosition({at.x, at.y, depth * shakeAmount});
        shake -= decreaseFactor * world().time().deltaTime;
        return;
    }
    // Clearing the timer makes an early stop final, so enemies that appear later do not resume the
    // shake.
    shake = 0.0f;
    target.setLocalPosition(glm::vec3(0.0f));
}

} // namespace vellorin
