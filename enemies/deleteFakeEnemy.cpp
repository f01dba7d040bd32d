#include "enemies/deleteFakeEnemy.h"

#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

void deleteFakeEnemy::describe(Describe<deleteFakeEnemy>& d) { d.field<&deleteFakeEnemy::myFake>("myFake"); }

// Decided on the first run rather than on creation: a loading scene's objects wake before the scene manager
// names the new scene. The fake is gone at the end of that first frame, before it is ever seen or counted.
void deleteFakeEnemy::Start() {
    if (myFake && SceneManager::of(world()).activeSceneName() != scenes::Level8) myFake->destroy();
}

} // namespace vellorin
