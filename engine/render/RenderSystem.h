// The drawing service of a world. In the frame's drawing step it draws every enabled camera on an active
// object in increasing depth (ties in creation order) through its backend, but for those a later camera that
// paints the whole screen would hide, then presents at the end of the frame; Camera::Render() draws one camera
// at once in between. Renderers, lights and scene settings join its lists while they are enabled. Each camera gets the renderers whose bounds touch its view.
// Without a backend set it uses a NullRenderBackend, so headless worlds draw without set-up.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Service.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class World;

class RenderSystem : public Service {
public:
    static RenderSystem& of(World& world);

    RenderSystem();
    ~RenderSystem() override;

    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    // The backend as its own type, or null when it is another one.
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }

    // Draws `camera` now (an on-demand draw); opens the frame if nothing has been drawn in it yet.
    void renderCamera(Camera& camera);
    // The cameras the frame will draw, in order.
    std::vector<Camera*> drawOrder() const;
    // The scene's settings: the first enabled RenderSettings, or the defaults.
    Environment environment() const;

    void render(World& world) override;
    void endOfFrame(World& world) override;

    void add(Camera& camera);
    void remove(Camera& camera);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Light& light);
    void remove(Light& light);
    void add(RenderSettings& settings);
    void remove(RenderSettings& settings);

private:
    void openFrame(World& world);
    void draw(Camera& camera, bool onDemand);
    void collectItems(const glm::mat4& view, const glm::mat4& viewProjection);
    void collectLights();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<RenderSettings>> settings_;
    std::vector<DrawItem> items_;      // reused between cameras
    std::vector<LightItem> lightItems_;
    bool frameOpen_ = false;
};

} // namespace vellorin
