// An engine service (physics, navigation, input, drawing, scene loading ...) hooks into the frame at fixed
// points. The frame:
//   1 input sampled            sampleInput
//   2 physics fixed steps      fixedStep (0..n per frame, game clock), then deliverPhysicsEvents
//   3 pointer events           deliverPointerEvents
//   4 Start, then Update of every enabled component
//   5 due delayed calls
//   6 LateUpdate
//   7 cameras drawn            render
//   8 GUI passes               runGuiPasses (the UI service; otherwise one repaint pass)
//   9 end of frame: due destructions, then endOfFrame (scene switch)
// sceneLoaded runs once a loaded scene's objects are in the world and awake, before their first Start.
#pragma once

namespace vellorin {

class World;

class Service {
public:
    virtual ~Service() = default;
    virtual void sampleInput(World&) {}
    virtual void fixedStep(World&, float) {}
    virtual void deliverPhysicsEvents(World&) {}
    virtual void deliverPointerEvents(World&) {}
    virtual void afterUpdate(World&) {}
    virtual void render(World&) {}
    virtual bool runGuiPasses(World&) { return false; }
    virtual void endOfFrame(World&) {}
    virtual void sceneLoaded(World&) {}
};

} // namespace vellorin
