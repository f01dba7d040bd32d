// The process-wide touch dispatcher: every frame it turns the touches (or, on desktop builds with the mouse
// standing in, the mouse buttons) into five event lists, begin, moved, stationary, ended and cancelled, each
// called with a finger id and a screen position whose origin is the top-left corner. Made on first use on an
// object of its own that survives scene loads; it removes itself when the application quits.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/MissionState.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class World;

class TouchHandler : public Component {
public:
    static void describe(Describe<TouchHandler>& d);

    using Callback = std::function<void(int fingerID, glm::vec2 touchPosition)>;
    struct Listener {
        Ref<Component> owner; // a listener whose owner is gone is skipped
        Callback call;
    };
    using EventList = std::vector<Listener>;

    static inline Ref<TouchHandler>& handler = MissionState::current().touchHandler; // the single instance
    // With it set, a desktop build takes the mouse as the touches.
    static inline bool& stimulateMouseTouches = MissionState::current().stimulateMouseTouches;
    // This build runs on a desktop (the game's own platform); a phone build would clear it and read touches.
    static inline bool& desktopPlatform = MissionState::current().desktopPlatform;

    EventList onTouchesBegin;
    EventList onTouchesMoved;
    EventList onTouchesStationary;
    EventList onTouchesEnded;
    EventList onTouchesCancelled;

    // The single instance, made with its own object ("TouchHandler") the first time it is asked for.
    static TouchHandler& SharedHandler(World& world);

    static void addListener(EventList& list, Component& owner, Callback call);
    static void removeListener(EventList& list, const Component& owner);

    void Update() override;
    void OnApplicationQuit() override;

private:
    void dispatchTouches();
    void dispatchMouse();
    static void notify(const EventList& list, int fingerID, glm::vec2 position);
};

} // namespace vellorin
