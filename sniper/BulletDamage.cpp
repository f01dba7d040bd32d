// The enemy bullet's aim at the player and its single contact.
#include "sniper/BulletDamage.h"

#include "core/SceneVocabulary.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"
#include "engine/physics/Collision.h"

namespace vellorin {

void BulletDamage::describe(Describe<BulletDamage>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&BulletDamage::damageAmount>("damageAmount")
     .field<&BulletDamage::concreteHit>("concreteHit")
     .field<&BulletDamage::redRockHit>("redRockHit");
}

// The bullet turns once, towards where the player stands at that moment, and does not follow him
// later. Without a player it keeps the rotation it was spawned with.
void BulletDamage::Start() {
    if (GameObject* player = world().find("Player")) transform().lookAt(player->transform().position());
}

void BulletDamage::OnCollisionEnter(const Collision& collision) {
    if (GameObject* touched = collision.gameObject.get()) {
        const glm::vec3 point = collision.contacts[0].point;
        // glm::quat takes w first, so this is the identity rotation.
        const glm::quat none(1, 0, 0, 0);
        if (touched->compareTag("Concrete")) spawnTemplate(world(), concreteHit, point, none);
        else if (touched->compareTag("RedRock")) spawnTemplate(world(), redRockHit, point, none);
        // Tested by name and apart from the tag chain, so a prisoner with either tag would get
        // both the effect and the damage.
        if (touched->name() == "Prisoner") touched->sendMessage("ApplyDamage", damageAmount);
    }
    // Outside the check above, so the bullet goes even when the collision names no object.
    gameObject().destroy();
}

} // namespace vellorin
