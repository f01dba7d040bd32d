/*
 * Prepares a world in one pass: the global type registry is filled, the libraries get their
 * folders, and the remaining services are brought in one by one through their of(world) accessors.
 * Those calls drop their results because adding the service is the point, so moving a line changes
 * the order of the per-frame hooks. The scene manager goes in last, after the services that a
 * scene's objects draw on.
 */
#include "engine/Engine.h"

#include <memory>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClipLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/kit/BulletKitTypes.h"
#include "engine/kit/PathMoverTypes.h"
#include "engine/kit/WeaponKitTypes.h"
#include "engine/input/PointerToColliders.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/ColliderPointer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/base/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace vellorin {

void registerEngineTypes(TypeRegistry& registry) {
    registerAnimTypes(registry);
    registerAudioTypes(registry);
    registerBulletKitTypes(registry);
    registerKitMoverTypes(registry);
    registerWeaponKitTypes(registry);
    registerNavTypes(registry);
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    registerUiTypes(registry);
}

SceneManager& setUpWorld(World& world, const std::filesystem::path& contentRoot) {
    registerEngineTypes(TypeRegistry::global());
    Resources::setContentRoot(contentRoot);
    AnimationClipLibrary::of(world).setContentRoot(contentRoot);
    AudioClipLibrary::of(world).setRoot(contentRoot / "sounds");
    Application::of(world);
    // The callback keeps a reference to the world, not a copy, so it must not be called once the
    // world is gone.
    Input::of(world).setViewLocator([&world](std::string_view name) { return Camera::locateInView(world, name); });
    PhysicsWorld::of(world);
    ColliderPointer::of(world);
    PointerToColliders::of(world);
    NavMeshWorld::of(world);
    AnimationSystem::of(world);
    AudioSystem::of(world);
    RenderSystem::of(world);
    UiSystem::of(world);
    // The world takes ownership of the manager; callers only borrow the returned reference.
    return world.addService(std::make_unique<SceneManager>(world, contentRoot));
}

} // namespace vellorin
