// A headless world with an 800 × 600 screen, the UI types registered and helpers to build canvas elements.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "WorldSteps.h"

namespace vellorin {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace vellorin

namespace vellorin::testing {


// The far end of a binding: counts clicks and keeps the values it is sent.
class Receiver : public Component {
public:
    static void describe(Describe<Receiver>& d) {
        d.op<&Receiver::Clicked>("Clicked").op<&Receiver::Zoom>("Zoom").op<&Receiver::Named>("Named");
    }
    int clicks = 0;
    std::vector<float> values;
    std::vector<std::string> names;
    void Clicked() { ++clicks; }
    void Zoom(float v) { values.push_back(v); }
    void Named(std::string n) { names.push_back(std::move(n)); }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        registerUiTypes(TypeRegistry::global());
        TypeRegistry::global().add<Receiver>("Receiver");
        world.screen().width = 800;
        world.screen().height = 600;
    }

    void step() { world.step(frame); }

    GameObject& makeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& o = world.createObject(name);
        o.addComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    // An element centred on its anchor point unless told otherwise.
    GameObject& element(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size,
                        glm::vec2 anchor = {0.5f, 0.5f}) {
        GameObject& o = world.createObject(name);
        o.transform().setParent(&parent.transform(), false);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    Button& button(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
        GameObject& o = element(name, parent, position, size);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }

    static UiCall callTo(GameObject& target, const std::string& operation, const std::string& component = "Receiver") {
        UiCall call;
        call.target = Ref<GameObject>(&target);
        call.component = component;
        call.operation = operation;
        return call;
    }

    // Touch screen point `p` (origin bottom left) on one frame and lift at `q` on the next.
    void tap(glm::vec2 p, glm::vec2 q, int finger = 0) {
        input.touchDown(finger, p);
        step();
        input.touchUp(finger, q);
        step();
    }
    void tap(glm::vec2 p) { tap(p, p); }

    World world;
    Input& input = Input::of(world);
    UiSystem& ui = UiSystem::of(world);
};

} // namespace vellorin::testing
