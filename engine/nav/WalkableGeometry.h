// What a component implements to put ground or obstacles into the navigation bake. The navigation world asks
// every enabled component on an active object that implements it, in scene order, whenever it bakes.
#pragma once

namespace vellorin {

class NavGeometry;

class WalkableGeometry {
public:
    virtual ~WalkableGeometry() = default;
    // Adds this component's world-space triangles; called only while the component is active and enabled.
    virtual void collectNavGeometry(NavGeometry& out) const = 0;
};

} // namespace vellorin
