// The running game: every object, the frame loop, time, randomness, delayed calls and the services.
// Headless runs step it with a fixed frame time so that a seed and an input script give the same run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Screen.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"

namespace vellorin {

class Prefs;

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& createObject(std::string name = "GameObject");
    // Takes in objects built elsewhere (a loaded scene) and activates them in order.
    void adopt(std::vector<std::unique_ptr<GameObject>> roots);
    void dontDestroyOnLoad(GameObject& object);
    bool survivesLoads(const GameObject& object) const;
    // Destroys at the end of the frame every object a scene load replaces.
    void unloadSceneObjects();
    // Tells every service that a loaded scene's objects are in and awake.
    void notifySceneLoaded();

    // Look-ups see only objects active in the hierarchy; the first in creation order wins.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    int countWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The frame.
    void step(float frameSeconds);
    void runGuiPass();
    std::uint64_t frameCount() const { return time_.frameCount; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }

    // Services are owned by the world and reached by type.
    template <class S>
    S& addService(std::unique_ptr<S> service);
    template <class S>
    S* service() const;

    void setPrefs(Prefs* prefs) { prefs_ = prefs; }
    Prefs& prefs() const;
    bool hasPrefs() const { return prefs_ != nullptr; }

    void quit();
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;

    void registerObject(GameObject& object);
    void unregisterObject(GameObject& object);
    void reindexName(GameObject& object, const std::string& oldName);
    void reindexTag(GameObject& object, const std::string& oldTag);
    void scheduleDestroy(GameObject& object, float delaySeconds);
    void scheduleDestroy(Component& component, float delaySeconds);
    void componentActivated(Component& component);
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runPhysics();
    void destroyDue();
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void purgeDestroyed();
    void advanceClock(float frameSeconds);
    // By index: a hook may add a service (a get-or-create accessor), which then joins from the next hook on.
    template <class F>
    void forEachService(F&& hook) {
        for (std::size_t i = 0; i < services_.size(); ++i) hook(*services_[i]);
    }

    struct PendingDestroy {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };

    Time time_;
    Screen screen_;
    Random random_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> behaviours_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    std::vector<Ref<GameObject>> persistent_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> servicesByType_;
    std::uint64_t nextSequence_ = 0;
    double fixedAccumulator_ = 0.0;
    Prefs* prefs_ = nullptr;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

template <class T>
T* World::findObjectOfType() const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy())
            if (T* found = object->getComponent<T>()) return found;
    return nullptr;
}

template <class S>
S& World::addService(std::unique_ptr<S> service) {
    S& ref = *service;
    servicesByType_[typeid(S)] = service.get();
    services_.push_back(std::move(service));
    return ref;
}

template <class S>
S* World::service() const {
    auto it = servicesByType_.find(typeid(S));
    return it == servicesByType_.end() ? nullptr : static_cast<S*>(it->second);
}

} // namespace vellorin
