// What the interface's kinds of items cost to draw at 1280 x 720 under the software GL driver, each a frame's
// worth on its own: a full-screen plain quad see-through and opaque, a full-screen picture see-through and
// opaque, a page of text, and the splash screen's whole list (a full-screen picture under a dimmed policy panel),
// each with the drawer's shortcuts (opaque items unblended, hidden ones left out) off and on.
// Run with LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2, pinned to two cores, to match the window bench.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/DesktopSession.h"
#include "app/GameWindow.h"
#include "app/VirtualDisplay.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "app/gl/GlUiDrawer.h"
#include "app/text/TrueTypeFont.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLibrary.h"

namespace {

using namespace vellorin;

constexpr int width = 1280, height = 720;

DrawCommand quad(Rect rect, glm::vec4 color, std::string texture = {}) {
    DrawCommand c;
    c.rect = rect;
    c.color = color;
    c.texture = std::move(texture);
    return c;
}

DrawCommand text(Rect rect, std::string line, float size) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.text = std::move(line);
    c.fontSize = size;
    return c;
}

// A picture with some texture to it, opaque or with every texel a little see-through.
std::shared_ptr<Texture2D> picture(std::uint8_t alpha) {
    auto t = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t->setPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, alpha});
    return t;
}

DrawList listFor(int kind) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    switch (kind) {
    case 0: return {quad(screen, {0.0f, 0.0f, 0.0f, 0.75f})};
    case 1: return {quad(screen, {0.1f, 0.2f, 0.1f, 1.0f})};
    case 2: return {quad(screen, {1.0f, 1.0f, 1.0f, 0.9f}, "bench_opaque")};
    case 3: return {quad(screen, glm::vec4(1.0f), "bench_opaque")};
    case 4: return {quad(screen, glm::vec4(1.0f), "bench_clear")};
    case 5: {
        DrawList page;
        for (int i = 0; i < 24; ++i)
            page.push_back(text({40.0f, 28.0f * static_cast<float>(i), 1200.0f, 26.0f},
                                "Vellorin keeps your progress and settings on this device and shows", 20.0f));
        return page;
    }
    default: {
        DrawList splash = {quad(screen, glm::vec4(1.0f), "bench_opaque"),
                           quad({0.0f, 60.0f, 1280.0f, 300.0f}, {1.0f, 1.0f, 1.0f, 0.9f}, "bench_clear"),
                           text({369.0f, 176.0f, 541.0f, 128.0f}, "VELLORIN", 96.0f),
                           quad(screen, {0.0f, 0.0f, 0.0f, 0.75f}),
                           quad({260.0f, 140.0f, 760.0f, 440.0f}, {0.1f, 0.12f, 0.1f, 0.97f}),
                           text({496.0f, 169.0f, 289.0f, 42.0f}, "PRIVACY POLICY", 32.0f),
                           quad({370.0f, 475.0f, 240.0f, 70.0f}, {0.6f, 0.2f, 0.2f, 1.0f}),
                           quad({670.0f, 475.0f, 240.0f, 70.0f}, {0.2f, 0.55f, 0.25f, 1.0f})};
        return splash;
    }
    }
}

void BM_GlUiDraw(benchmark::State& state) {
    static std::unique_ptr<VirtualDisplay> display;
    std::string error;
    if (!std::getenv("DISPLAY") && !display) {
        display = VirtualDisplay::start(error);
        if (display) setenv("DISPLAY", display->name().c_str(), 1);
    }
    GameWindow::Options options;
    options.hidden = true;
    options.offscreenWithoutDisplay = true;
    std::unique_ptr<GameWindow> window = GameWindow::open(options, error);
    std::shared_ptr<const TrueTypeFont> font = TrueTypeFont::load(DesktopSession::fontFile, error);
    if (!window || !font) {
        state.SkipWithError(error.c_str());
        return;
    }
    TextureLibrary::global().add("bench_opaque", picture(255));
    TextureLibrary::global().add("bench_clear", picture(200));
    {
        GlTextureCache textures;
        GlUiDrawer drawer(textures, font);
        drawer.setShortcuts(state.range(1) != 0);
        GlTarget frame(true);
        frame.resize(width, height);
        frame.bind();
        const DrawList list = listFor(static_cast<int>(state.range(0)));
        for (int i = 0; i < 5; ++i) drawer.draw(list, width, height); // uploads and the glyphs out of the way
        glFinish();
        for (auto _ : state) {
            drawer.draw(list, width, height);
            glFinish();
        }
    }
    static const char* const names[] = {"plain 0.75",    "plain opaque",   "picture 0.9",     "opaque picture",
                                        "clear picture", "page of text", "splash"};
    state.SetLabel(names[state.range(0)]);
}

BENCHMARK(BM_GlUiDraw)
    ->ArgNames({"list", "shortcuts"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

} // namespace
