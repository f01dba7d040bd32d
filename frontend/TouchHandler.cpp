// Touches or mouse buttons into the five touch event lists, once per frame.
#include "frontend/TouchHandler.h"

#include <algorithm>

#include "engine/base/World.h"
#include "engine/input/Input.h"

namespace vellorin {

void TouchHandler::describe(Describe<TouchHandler>&) {}

TouchHandler& TouchHandler::SharedHandler(World& world) {
    // An instance is reused only within its own world; for another world a new one is made and
    // takes over the shared handler.
    if (TouchHandler* existing = handler.get(); existing && &existing->world() == &world) return *existing;
    GameObject& object = world.createObject("TouchHandler");
    auto& created = object.addComponent<TouchHandler>();
    // Keeps the dispatcher and its listener lists through scene changes, so components that go
    // away with a scene should take their listeners out.
    world.dontDestroyOnLoad(object);
    handler = &created;
    return created;
}

void TouchHandler::addListener(EventList& list, Component& owner, Callback call) {
    list.push_back({Ref<Component>(&owner), std::move(call)});
}

void TouchHandler::removeListener(EventList& list, const Component& owner) {
    // Removes every entry of this owner from the one list given; an owner registered in several
    // lists needs a call for each.
    std::erase_if(list, [&](const Listener& l) { return l.owner.get() == &owner; });
}

// A copy is called, so a listener may add or remove listeners while it runs.
void TouchHandler::notify(const EventList& list, int fingerID, glm::vec2 position) {
    if (list.empty()) return;
    const EventList calls = list;
    // The owner is tested right before each call, as an earlier listener may have destroyed it. A
    // listener removed during the run is still in the copy and is called this once if its owner
    // lives.
    for (const Listener& l : calls)
        if (l.owner) l.call(fingerID, position);
}

void TouchHandler::Update() {
    if (desktopPlatform && stimulateMouseTouches) dispatchMouse();
    else dispatchTouches();
}

void TouchHandler::dispatchTouches() {
    const auto height = static_cast<float>(world().screen().height);
    for (const Touch& touch : Input::of(world()).touches()) {
        // Input counts y from the bottom and listeners expect it from the top: on a screen 1080
        // high, y 1000 becomes 80.
        const glm::vec2 at{touch.position.x, height - touch.position.y};
        switch (touch.phase) {
        case TouchPhase::Began: notify(onTouchesBegin, touch.fingerId, at); break;
        case TouchPhase::Moved: notify(onTouchesMoved, touch.fingerId, at); break;
        case TouchPhase::Stationary: notify(onTouchesStationary, touch.fingerId, at); break;
        case TouchPhase::Ended: notify(onTouchesEnded, touch.fingerId, at); break;
        case TouchPhase::Canceled: notify(onTouchesCancelled, touch.fingerId, at); break;
        }
    }
}

// Buttons 0 and 1 are fingers 0 and 1; button 2 is finger 2, and a mouse that moves (or leaves the screen)
// without it changing reports as finger -1.
void TouchHandler::dispatchMouse() {
    const Input& input = Input::of(world());
    const Screen& screen = world().screen();
    const glm::vec3 mouse = input.mousePosition();
    const glm::vec2 at{mouse.x, static_cast<float>(screen.height) - mouse.y};
    // Presses go out before the move further down, so a listener has its starting point before the
    // first step of a drag arrives.
    for (int button = 0; button <= 1; ++button) {
        if (input.GetMouseButtonDown(button)) notify(onTouchesBegin, button, at);
        else if (input.GetMouseButtonUp(button)) notify(onTouchesEnded, button, at);
    }
    // At most one event comes from the chain below per frame, with button 2 first. A moving mouse
    // outside the screen counts as moved while that list has listeners; otherwise cancelled is
    // sent, again in each frame it stays outside. Positions exactly on the border are inside.
    const bool moved = input.GetAxis("Mouse X") != 0.0f || input.GetAxis("Mouse Y") != 0.0f;
    const bool outside = at.x < 0.0f || at.x > static_cast<float>(screen.width) || at.y < 0.0f ||
                         at.y > static_cast<float>(screen.height);
    if (input.GetMouseButtonDown(2)) notify(onTouchesBegin, 2, at);
    else if (input.GetMouseButtonUp(2)) notify(onTouchesEnded, 2, at);
    else if (moved && !onTouchesMoved.empty()) notify(onTouchesMoved, -1, at);
    else if (outside) notify(onTouchesCancelled, -1, at);
}

void TouchHandler::OnApplicationQuit() {
    // Dropping the listeners first leaves no callback to run once the object is being destroyed.
    onTouchesBegin.clear();
    onTouchesMoved.clear();
    onTouchesStationary.clear();
    onTouchesEnded.clear();
    onTouchesCancelled.clear();
    gameObject().destroy();
}

} // namespace vellorin
