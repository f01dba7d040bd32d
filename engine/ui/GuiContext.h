// The machinery behind GUI: runs the frame's GUI passes over the components, in depth order, keeps the
// pressed control between passes and collects the repaint pass into a draw list.
// Only components that have had their first run take part, as in the core's own pass.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GUI.h"

namespace vellorin {

class Component;
class UiSystem;
class World;

class GuiContext {
public:
    enum class EventType { MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp, Repaint };

    GuiContext(World& world, Input& input, const UiSystem& ui);

    // The context running a pass right now, if any.
    static GuiContext* active() { return active_; }

    // The frame's GUI step: one pass per input event, then the repaint.
    void runPasses();

    const DrawList& drawList() const { return drawList_; }
    int depthOf(const Component& component) const;

    bool button(const Rect& rect, std::string_view text, const TextureRef* image, const GUIStyle& style);
    void drawTexture(const Rect& rect, const TextureRef& image, ScaleMode mode);
    void label(const Rect& rect, std::string_view text, const GUIStyle& style);
    void box(const Rect& rect, std::string_view text, const GUIStyle& style);

private:
    struct Event {
        EventType type = EventType::Repaint;
        int button = 0;
        glm::vec2 mouse{0.0f}; // pixels, origin top left
        bool used = false;
    };
    struct Control {
        Ref<Component> owner;
        int index = -1;
    };
    struct Group {
        int depth = 0;
        DrawList commands;
    };
    struct Depth {
        Ref<Component> owner;
        int depth = 0;
    };

    std::vector<Ref<Component>> participants() const;
    void runPass(const Event& event, const std::vector<Ref<Component>>& order);
    void beginComponent(const Ref<Component>& component, int depth);
    void collect();
    glm::vec2 toGui(glm::vec2 screenPoint) const;
    bool isHot(int control) const;
    void drawStyled(const Rect& rect, std::string_view text, const TextureRef* image, const GUIStyle& style,
                    bool pressed);
    void drawText(const Rect& rect, std::string_view text, const GUIStyle& style, const glm::vec4& color);
    void push(DrawCommand command);

    static inline GuiContext* active_ = nullptr;

    World& world_;
    Input& input_;
    const UiSystem& ui_;
    std::unordered_map<const Component*, Depth> depths_;
    Event event_;
    Ref<Component> current_;
    int nextControl_ = 0;
    bool drawing_ = false; // the current component has drawn in this repaint pass
    Control hot_;
    std::vector<Group> groups_;
    DrawList drawList_;
};

} // namespace vellorin
