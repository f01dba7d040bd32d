/*
 * Calls OnGUI once per input event and once for the repaint, and turns the repaint's calls into a
 * draw list. runPasses gathers the participants, runPass orders them by depth and makes this
 * context active, and the control calls arriving from OnGUI act on event_. Buttons are numbered in
 * call order within their component, and hot_ holds the pressed one across passes and frames, so a
 * component must make its button calls in the same order in each pass. Drawing gathers in one
 * group per component, which collect puts in final order.
 */
#include "engine/ui/GuiContext.h"

#include <algorithm>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {
namespace {

GuiContext::EventType typeOf(Input::GuiEvent::Type type) {
    using T = Input::GuiEvent::Type;
    switch (type) {
    case T::MouseDown: return GuiContext::EventType::MouseDown;
    case T::MouseUp: return GuiContext::EventType::MouseUp;
    case T::MouseDrag: return GuiContext::EventType::MouseDrag;
    case T::KeyDown: return GuiContext::EventType::KeyDown;
    case T::KeyUp: return GuiContext::EventType::KeyUp;
    }
    return GuiContext::EventType::Repaint;
}

// The rectangle and texture part that show `size` in `rect` the way `mode` asks.
std::pair<Rect, Rect> fit(const Rect& rect, std::optional<glm::vec2> size, ScaleMode mode) {
    const Rect whole(0.0f, 0.0f, 1.0f, 1.0f);
    // Stretching is also the fallback where the aspect ratios would divide by zero or the
    // texture's size is unknown.
    if (mode == ScaleMode::StretchToFill || !size || size->x <= 0 || size->y <= 0 || rect.height <= 0)
        return {rect, whole};
    const float imageAspect = size->x / size->y;
    const float rectAspect = rect.width / rect.height;
    const bool wider = imageAspect > rectAspect;
    if (mode == ScaleMode::ScaleToFit) {
        if (wider) {
            // A 200 x 100 picture in a 100 x 100 rectangle has aspect 2 against 1, so it becomes
            // 50 high and moves in by 25 to sit in the middle.
            const float h = rect.width / imageAspect;
            return {Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h), whole};
        }
        const float w = rect.height * imageAspect;
        return {Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height), whole};
    }
    if (wider) {
        // Cropping the same 200 x 100 picture to a square shows 1 / 2 of its width, from 0.25 to
        // 0.75.
        const float shown = rectAspect / imageAspect;
        return {rect, Rect((1.0f - shown) * 0.5f, 0.0f, shown, 1.0f)};
    }
    const float shown = imageAspect / rectAspect;
    return {rect, Rect(0.0f, (1.0f - shown) * 0.5f, 1.0f, shown)};
}

} // namespace

GuiContext::GuiContext(World& world, Input& input, const UiSystem& ui) : world_(world), input_(input), ui_(ui) {}

// The map is keyed by address, which a later component may reuse, so the entry counts only while
// its owner is still this component. Otherwise the depth is 0.
int GuiContext::depthOf(const Component& component) const {
    auto it = depths_.find(&component);
    return it != depths_.end() && it->second.owner.get() == &component ? it->second.depth : 0;
}

// Collects Refs rather than pointers because an OnGUI call may destroy components that are still
// waiting in the list.
std::vector<Ref<Component>> GuiContext::participants() const {
    std::vector<Ref<Component>> list;
    for (const auto& object : world_.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components())
            if (c->enabled() && c->started() && !c->drawsNoGui()) list.emplace_back(c.get());
    }
    return list;
}

// Input counts y from the bottom and the GUI from the top: on a screen 1080 high, 1000 becomes 80.
glm::vec2 GuiContext::toGui(glm::vec2 p) const { return {p.x, static_cast<float>(world_.screen().height) - p.y}; }

void GuiContext::runPasses() {
    std::erase_if(depths_, [](const auto& entry) { return !entry.second.owner; });
    groups_.clear();
    drawList_.clear();
    // An Event is a Repaint by default; it needs the mouse position so that a held button knows
    // whether the pointer is over it.
    Event repaint;
    const glm::vec3 mouse = input_.mousePosition();
    repaint.mouse = toGui({mouse.x, mouse.y});
    // One list serves all passes of the frame, so a component that starts during a pass joins in
    // the next frame.
    const std::vector<Ref<Component>> list = participants();
    for (const Input::GuiEvent& e : input_.guiEvents()) {
        Event event;
        event.type = typeOf(e.type);
        event.button = e.button;
        event.mouse = toGui(e.position);
        runPass(event, list);
    }
    runPass(repaint, list);
    collect();
}

void GuiContext::collect() {
    // Sorting again is needed because OnGUI may have changed its depth while drawing. The highest
    // depth goes first and the lowest ends on top; the stable sort keeps equal depths in the order
    // they were drawn.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.depth > b.depth; });
    for (Group& g : groups_)
        for (DrawCommand& c : g.commands) drawList_.push_back(std::move(c));
    groups_.clear();
}

// Resets the shared GUI settings so that one component's colour or skin does not leak into the
// next. Clearing drawing_ makes the first push open a new group.
void GuiContext::beginComponent(const Ref<Component>& component, int depth) {
    current_ = component;
    nextControl_ = 0;
    GUI::depth = depth;
    GUI::color = glm::vec4(1.0f);
    GUI::skin = nullptr;
    drawing_ = false;
}

void GuiContext::runPass(const Event& event, const std::vector<Ref<Component>>& order) {
    const bool repaint = event.type == EventType::Repaint;
    // Deepest first for drawing, so the lowest depth ends on top; the reverse for input.
    std::vector<std::pair<int, Ref<Component>>> byDepth;
    byDepth.reserve(order.size());
    for (const auto& ref : order)
        if (ref) byDepth.emplace_back(depthOf(*ref), ref);
    const auto deeper = [](const auto& a, const auto& b) { return a.first > b.first; };
    // The stable sort keeps equal depths in participant order, and is skipped when the list is
    // already in order.
    if (!std::is_sorted(byDepth.begin(), byDepth.end(), deeper))
        std::stable_sort(byDepth.begin(), byDepth.end(), deeper);
    // Reversing flips equal depths too, so the component drawn last, and thus on top, gets input
    // first.
    if (!repaint) std::reverse(byDepth.begin(), byDepth.end());

    // One copy of the event serves the whole pass, so used, once set by a control, is seen by the
    // components after it.
    event_ = event;
    active_ = this;
    for (auto& [depth, ref] : byDepth) {
        Component* c = ref.get();
        // An earlier OnGUI in this pass may have destroyed or disabled this component, so the
        // state is tested again.
        if (!c || !c->isActiveAndEnabled()) continue;
        beginComponent(ref, depth);
        c->OnGUI();
        // The Ref is tested again in case OnGUI destroyed its own component. The new depth affects
        // the order from the next pass on.
        if (ref && GUI::depth != depth) depths_[ref.get()] = {ref, GUI::depth};
        // A depth set after the first drawing call still applies to the whole group.
        if (repaint && drawing_) groups_.back().depth = GUI::depth;
    }
    active_ = nullptr;
    current_ = {};
    // Ends the press even if no button claimed the release, for example because the held one is no
    // longer shown.
    if (event.type == EventType::MouseUp) hot_ = {};
}

// The index alone is not enough, since each component counts its controls from 0.
bool GuiContext::isHot(int control) const {
    return hot_.index == control && hot_.owner && hot_.owner.get() == current_.get();
}

bool GuiContext::button(const Rect& rect, std::string_view text, const TextureRef* image, const GUIStyle& style) {
    // Taken in every pass, whatever the event, so that the same call gets the same number on
    // press, release and repaint.
    const int id = nextControl_++;
    switch (event_.type) {
    case EventType::MouseDown:
        if (!event_.used && event_.button == 0 && rect.Contains(event_.mouse)) {
            hot_ = {current_, id};
            event_.used = true;
        }
        return false;
    case EventType::MouseDrag:
        if (isHot(id)) event_.used = true;
        return false;
    case EventType::MouseUp:
        // Only the button that took the press reacts. Releasing outside its rectangle still clears
        // hot_ but answers false, which lets the user back out of a press.
        if (event_.button != 0 || !isHot(id)) return false;
        hot_ = {};
        event_.used = true;
        return rect.Contains(event_.mouse);
    case EventType::Repaint:
        // The pressed look needs the pointer over the button: dragging off shows the normal look,
        // dragging back the active one.
        drawStyled(rect, text, image, style, isHot(id) && rect.Contains(event_.mouse));
        return false;
    default: return false;
    }
}

void GuiContext::drawTexture(const Rect& rect, const TextureRef& image, ScaleMode mode) {
    if (event_.type != EventType::Repaint) return;
    auto [where, uv] = fit(rect, ui_.textureSize(image.name), mode);
    DrawCommand c;
    c.rect = where;
    c.uv = uv;
    c.texture = image.name;
    c.color = GUI::color;
    push(std::move(c));
}

void GuiContext::label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    if (event_.type == EventType::Repaint) drawText(rect, text, style, style.normal.textColor * GUI::color);
}

void GuiContext::box(const Rect& rect, std::string_view text, const GUIStyle& style) {
    if (event_.type == EventType::Repaint) drawStyled(rect, text, nullptr, style, false);
}

// Pushes background, picture and text in that order, so each covers the one before.
void GuiContext::drawStyled(const Rect& rect, std::string_view text, const TextureRef* image, const GUIStyle& style,
                            bool pressed) {
    const GUIStyleState& state = pressed ? style.active : style.normal;
    // A pressed look without a picture of its own keeps the normal one.
    const TextureRef& background = state.background ? state.background : style.normal.background;
    if (background) {
        DrawCommand c;
        c.rect = rect;
        c.texture = background.name;
        c.color = GUI::color;
        push(std::move(c));
    }
    if (image && *image) drawTexture(rect, *image, ScaleMode::ScaleToFit);
    drawText(rect, text, style, state.textColor * GUI::color);
}

void GuiContext::drawText(const Rect& rect, std::string_view text, const GUIStyle& style, const glm::vec4& color) {
    if (text.empty()) return;
    // Each laid-out line becomes its own command, since a text command holds a single line.
    for (TextLine& line :
         layoutText(text, rect, style.pixelSize(), style.alignment, style.wordWrap, ui_.fontMetrics())) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = line.rect;
        c.color = color;
        c.text = std::move(line.text);
        c.fontSize = style.pixelSize();
        push(std::move(c));
    }
}

void GuiContext::push(DrawCommand command) {
    if (event_.type != EventType::Repaint) return;
    // Most components draw nothing; a group is opened for those that do.
    if (!drawing_) groups_.push_back({GUI::depth, {}});
    drawing_ = true;
    if (current_) command.source = current_->gameObject().name();
    groups_.back().commands.push_back(std::move(command));
}

} // namespace vellorin
