// Per-frame cost of the UI: laying out and listing a busy HUD canvas, finding what a touch hits, and running
// the GUI passes of many OnGUI components.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;


// A canvas of `panels` panels, each with a picture, a label and a button: three graphics a panel.
void buildHud(World& world, int panels) {
    registerUiTypes(TypeRegistry::global());
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>().scaleWithScreenSize = true;
    for (int i = 0; i < panels; ++i) {
        GameObject& panel = world.createObject("panel" + std::to_string(i));
        panel.transform().setParent(&canvas.transform(), false);
        auto& rt = panel.addComponent<RectTransform>();
        rt.anchoredPosition = {static_cast<float>(i % 10) * 70 - 350, static_cast<float>(i / 10) * 50 - 250};
        rt.sizeDelta = {60, 40};
        panel.addComponent<Image>();
        GameObject& label = world.createObject("label");
        label.transform().setParent(&panel.transform(), false);
        label.addComponent<RectTransform>().sizeDelta = {60, 20};
        label.addComponent<Text>().text = "Mission " + std::to_string(i);
        GameObject& button = world.createObject("button");
        button.transform().setParent(&panel.transform(), false);
        button.addComponent<RectTransform>().sizeDelta = {20, 20};
        button.addComponent<Image>();
        button.addComponent<Button>();
    }
}

// A frame without input: the canvas is laid out and listed once.
void BM_CanvasFrame(benchmark::State& state) {
    World world;
    buildHud(world, static_cast<int>(state.range(0)));
    UiSystem& ui = UiSystem::of(world);
    for (auto _ : state) {
        world.step(tunedFrameSeconds);
        benchmark::DoNotOptimize(ui.canvasDrawList().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_CanvasFrame)->Arg(20)->Arg(200);

// A whole frame with a touch going down and one lifting: two hit tests plus the frame's layout.
void BM_FrameWithTouch(benchmark::State& state) {
    World world;
    buildHud(world, static_cast<int>(state.range(0)));
    UiSystem::of(world);
    Input& input = Input::of(world);
    bool down = false;
    for (auto _ : state) {
        if (down)
            input.touchUp(0, {400, 300});
        else
            input.touchDown(0, {400, 300});
        down = !down;
        world.step(tunedFrameSeconds);
    }
}
BENCHMARK(BM_FrameWithTouch)->Arg(20)->Arg(200);

class GuiButtons : public Component {
public:
    static void describe(Describe<GuiButtons>&) {}
    int clicks = 0;
    void OnGUI() override {
        for (int i = 0; i < 4; ++i)
            if (GUI::Button(Rect(static_cast<float>(i) * 100, 0, 90, 40), "Button")) ++clicks;
        GUI::DrawTexture(Rect(0, 0, 800, 600), TextureRef{"overlay"});
    }
};

// Frames with one press or release each, so two GUI passes a frame over every component.
void BM_GuiPasses(benchmark::State& state) {
    World world;
    UiSystem::of(world);
    Input& input = Input::of(world);
    for (int i = 0; i < state.range(0); ++i) world.createObject("gui").addComponent<GuiButtons>();
    bool down = false;
    for (auto _ : state) {
        if (down)
            input.touchUp(0, {50, 580});
        else
            input.touchDown(0, {50, 580});
        down = !down;
        world.step(tunedFrameSeconds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_GuiPasses)->Arg(10)->Arg(100);

} // namespace
