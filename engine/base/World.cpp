/*
 * Runs the game frame by frame: step advances the clock, then takes services, physics, component
 * hooks and delayed calls through a fixed order, and ends with due destructions and a save.
 * Objects enter through createObject or adopt, which index them by name and tag and then activate
 * them. Requested destruction is queued and carried out late in the frame, while unloading a scene
 * destroys at once. Hooks may create or destroy things during a pass, so lists that outlive a hook
 * call hold Refs, which test false once their target's life_ has expired.
 */
#include "engine/base/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

World::World(std::uint64_t seed) : random_(seed) {}

World::~World() {
    // Walks backwards over the roots, and destroyNow takes care of their descendants, so later
    // roots go before earlier ones.
    tearingDown_ = true;
    // Components learn of the end while the services they talk to still exist.
    for (std::size_t i = objects_.size(); i-- > 0;)
        if (objects_[i] && !objects_[i]->transform().parent()) destroyNow(*objects_[i]);
    // Objects are freed before the services, so component destructors also run while services
    // exist; the services then go in reverse order of being added.
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
}

GameObject& World::createObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    registerObject(object);
    object.refreshActiveInHierarchy();
    return object;
}

// All objects are registered before the first is activated, so the name and tag indices already
// hold the whole batch when the first Awake runs.
void World::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    const std::size_t first = objects_.size();
    for (auto& object : objects) {
        registerObject(*object);
        objects_.push_back(std::move(object));
    }
    // Parents come before their children, so each refresh sees its parent's final state.
    std::vector<Ref<GameObject>> adopted;
    // The Refs are collected up front because a hook run by a refresh may append to objects_ or
    // destroy an object still waiting its turn.
    for (std::size_t i = first; i < objects_.size(); ++i) adopted.emplace_back(objects_[i].get());
    for (auto& object : adopted)
        if (object && !object->transform().parent()) object->refreshActiveInHierarchy();
}

// nextSequence_ only grows, so appending here keeps each name and tag list sorted by sequence,
// which insertBySequence relies on.
void World::registerObject(GameObject& object) {
    object.registered_ = true;
    object.sequence_ = nextSequence_++;
    byName_[object.name()].push_back(&object);
    byTag_[object.tag()].push_back(&object);
    for (const auto& c : object.components_) behaviours_.emplace_back(c.get());
}

// Clearing registered_ is what marks the object for purgeDestroyed; its memory stays until then.
void World::unregisterObject(GameObject& object) {
    std::erase(byName_[object.name()], &object);
    std::erase(byTag_[object.tag()], &object);
    object.registered_ = false;
}

namespace {
// Indices stay in creation order so that the first match is stable.
void insertBySequence(std::vector<GameObject*>& list, GameObject& object) {
    // With sequences 2, 5, 9 in the list, an object with sequence 7 goes between 5 and 9.
    auto at = std::upper_bound(list.begin(), list.end(), &object,
                               [](GameObject* a, GameObject* b) { return a->sequence() < b->sequence(); });
    list.insert(at, &object);
}
} // namespace

// Must be called after the object has taken its new name, since the new list is chosen by
// object.name(). The same order applies to reindexTag.
void World::reindexName(GameObject& object, const std::string& oldName) {
    std::erase(byName_[oldName], &object);
    insertBySequence(byName_[object.name()], object);
}

void World::reindexTag(GameObject& object, const std::string& oldTag) {
    std::erase(byTag_[oldTag], &object);
    insertBySequence(byTag_[object.tag()], object);
}

// Persistence is recorded for the root, so marking a child keeps its whole hierarchy.
void World::dontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (!survivesLoads(root)) persistent_.emplace_back(&root);
}

// The root is looked up at the time of asking, so moving an object under another root can change
// the answer.
bool World::survivesLoads(const GameObject& object) const {
    const GameObject& root = const_cast<GameObject&>(object).transform().root().gameObject();
    return std::any_of(persistent_.begin(), persistent_.end(), [&](const Ref<GameObject>& p) { return p == &root; });
}

// Roots are gathered first because destroyNow runs hooks that may change objects_, and each Ref is
// tested again since one root's hooks may destroy another.
void World::unloadSceneObjects() {
    std::vector<Ref<GameObject>> doomed;
    for (const auto& object : objects_)
        if (!object->transform().parent() && !survivesLoads(*object)) doomed.emplace_back(object.get());
    for (auto& object : doomed)
        if (object) destroyNow(*object);
    purgeDestroyed();
    std::erase_if(persistent_, [](const Ref<GameObject>& p) { return !p; });
}

void World::notifySceneLoaded() {
    forEachService([&](Service& s) { s.sceneLoaded(*this); });
}

GameObject* World::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    // An inactive object is passed over, not treated as a miss: if the first "Door" is inactive
    // and the second active, the second is returned.
    for (GameObject* object : it->second)
        if (object->activeInHierarchy()) return object;
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (GameObject* object : it->second)
        if (object->activeInHierarchy()) return object;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return found;
    for (GameObject* object : it->second)
        if (object->activeInHierarchy()) found.push_back(object);
    return found;
}

int World::countWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](GameObject* o) { return o->activeInHierarchy(); }));
}

// Both flags are set before their hook runs, so a nested activation from inside the hook does not
// call it again. Awake runs once per component, while OnEnable runs again after enableNotified_
// has been cleared.
void World::componentActivated(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.owner_->activeInHierarchy()) return; // Awake switched its own object off
    }
    if (c.enabled_ && !c.enableNotified_ && !c.destroyed_) {
        c.enableNotified_ = true;
        c.OnEnable();
        // A component enabled several times before its Start may be queued more than once;
        // runStarts skips the repeats through started_.
        if (!c.started_) pendingStart_.emplace_back(&c);
    }
}

// A delay counts game time: at time 10 a delay of 2 is due at 12, and a time scale of 0 holds it
// back. Zero or less is due at minus infinity, so the next destroyDue takes it. Only that case
// sets destroyPending_, so an immediate request can still overtake a delayed one, whose entry
// later finds an expired Ref.
void World::scheduleDestroy(GameObject& object, float delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds <= 0.0f) object.destroyPending_ = true;
    const double due = delaySeconds <= 0.0f ? -std::numeric_limits<double>::infinity() : time_.time + delaySeconds;
    pendingDestroy_.push_back({due, Ref<GameObject>(&object), {}});
}

void World::scheduleDestroy(Component& component, float delaySeconds) {
    if (component.destroyPending_) return;
    if (delaySeconds <= 0.0f) component.destroyPending_ = true;
    const double due = delaySeconds <= 0.0f ? -std::numeric_limits<double>::infinity() : time_.time + delaySeconds;
    pendingDestroy_.push_back({due, {}, Ref<Component>(&component)});
}

void World::destroyDue() {
    std::vector<PendingDestroy> due;
    // Due entries are moved out before any hook runs, because OnDisable or OnDestroy may schedule
    // more; those wait for the next destroyDue.
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
        if (p.due > time_.time) return false;
        due.push_back(p);
        return true;
    });
    for (auto& p : due) {
        if (p.object) destroyNow(*p.object);
        else if (p.component) destroyNow(*p.component);
    }
    purgeDestroyed();
}

void World::destroyNow(GameObject& object) {
    // Depth first: a parent's components are told after its children's.
    std::vector<Ref<GameObject>> children;
    // Copied because each destroyed child detaches itself at the end of its own destroyNow, which
    // alters the parent's list.
    for (Transform* child : object.transform().children()) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (child) destroyNow(*child);
    // A hook of a child may already have destroyed this object; the check keeps OnDestroy from
    // running twice.
    if (!object.registered_) return;
    object.activeSelf_ = false;
    object.refreshActiveInHierarchy();
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    // Lives expire only after every OnDestroy has run, so siblings can still reach each other
    // through Refs in that hook.
    for (auto& c : object.components_) c->life_.expire();
    unregisterObject(object);
    object.life_.expire();
    object.transform().setParent(nullptr, false);
}

// Frees the objects that destroyNow unregistered and drops dead entries from behaviours_. This
// shifts indices, so it must not run inside a pass over either list.
void World::purgeDestroyed() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->registered_; });
    std::erase_if(behaviours_, [](const Ref<Component>& c) { return !c; });
}

void World::destroyNow(Component& component) {
    GameObject& owner = *component.owner_;
    // OnDisable is sent only to match an earlier OnEnable, as OnDestroy is only for a component
    // that has had its Awake.
    if (component.enableNotified_) {
        component.enableNotified_ = false;
        component.OnDisable();
    }
    component.destroyed_ = true;
    if (component.awoken_) component.OnDestroy();
    component.life_.expire();
    // This frees the component, so it comes last and the reference is dead afterwards. Its expired
    // entry in behaviours_ stays until purgeDestroyed.
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::advanceClock(float frameSeconds) {
    time_.unscaledDeltaTime = frameSeconds;
    time_.realtimeSinceStartup += frameSeconds;
    // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 0.5
    // gives a deltaTime of 0.05, while the unscaled and real-time values still advance by 0.5.
    time_.deltaTime = std::min(frameSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

// Fixed steps consume game time and carry the remainder over: a 0.05 s delta with a 0.02 s step
// runs two steps and leaves about 0.01 for the next frame. Events are delivered once per frame,
// even when no step ran.
void World::runPhysics() {
    fixedAccumulator_ += time_.deltaTime;
    // The lower bound keeps the loop finite if fixedDeltaTime is zero or negative.
    const double step = std::max(time_.fixedDeltaTime, 1e-4f);
    while (fixedAccumulator_ >= step) {
        forEachService([&](Service& s) { s.fixedStep(*this, static_cast<float>(step)); });
        fixedAccumulator_ -= step;
    }
    forEachService([&](Service& s) { s.deliverPhysicsEvents(*this); });
}

void World::runStarts() {
    std::vector<Ref<Component>> starting;
    // Swapping empties the queue first, so components enabled by a Start are queued for the next
    // frame.
    starting.swap(pendingStart_);
    for (auto& ref : starting) {
        Component* c = ref.get();
        // One that is disabled by now is dropped from the queue; with started_ still false, its
        // next OnEnable queues it again.
        if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::runUpdates() {
    // The count is fixed at the start, so components added by an Update sit out this pass. Access
    // is by index because such additions may reallocate behaviours_; the list may grow here but
    // must not shrink.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i].get();
        if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->Update();
    }
}

void World::runLateUpdates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i].get();
        if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

// Also the fallback in step for frames in which no service reports having driven the GUI itself.
void World::runGuiPass() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i].get();
        if (c && c->started_ && !c->destroyed_ && !c->drawsNoGui_ && c->isActiveAndEnabled()) c->OnGUI();
    }
}

// The order matters to components: one enabled during physics or pointer events gets its Start and
// first Update this frame, one enabled in Update waits for the next. Destruction follows rendering
// and GUI, so objects queued earlier in the frame last through both.
void World::step(float frameSeconds) {
    advanceClock(frameSeconds);
    forEachService([&](Service& s) { s.sampleInput(*this); });
    runPhysics();
    forEachService([&](Service& s) { s.deliverPointerEvents(*this); });
    runStarts();
    runUpdates();
    scheduler_.runDue(time_.time, time_.frameCount);
    runLateUpdates();
    forEachService([&](Service& s) { s.afterUpdate(*this); });
    forEachService([&](Service& s) { s.render(*this); });
    bool guiDriven = false;
    // The call stands left of the || so that every service gets its turn even after one has
    // returned true.
    forEachService([&](Service& s) { guiDriven = s.runGuiPasses(*this) || guiDriven; });
    if (!guiDriven) runGuiPass();
    destroyDue();
    forEachService([&](Service& s) { s.endOfFrame(*this); });
    // Whatever the player earned this frame (coins, purchases, unlocks, spent kits and bullets, settings)
    // is on disk before the next one starts, so a killed game loses at most this frame.
    if (prefs_) prefs_->flush();
}

// The store is not owned by the world and may be absent; hasPrefs tests for it without the
// exception.
Prefs& World::prefs() const {
    if (!prefs_) throw std::logic_error("this world has no saved preferences store");
    return *prefs_;
}

void World::quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a quit called from OnApplicationQuit returns at once.
    quitRequested_ = true;
    // Unlike the update passes, this one reads the size afresh each time, so it reaches components
    // added by a hook, and it does not require started_.
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Component* c = behaviours_[i].get(); c && c->isActiveAndEnabled()) c->OnApplicationQuit();
    // Saves what the quit hooks wrote, without relying on another step.
    if (prefs_) prefs_->flush();
}

} // namespace vellorin
