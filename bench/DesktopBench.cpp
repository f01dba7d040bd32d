// What a frame of the desktop game costs at 1280 x 720 under Mesa's software OpenGL: the fixture mission with the
// QA bot looking round, firing and killing, started the way the game starts. Reported per frame: the
// median and 99th percentile, frames per second, and the split between simulation (everything but drawing) and
// drawing (the backend's calls, waiting for the GPU at the end of each frame so its work is counted).
// Without a display it starts a private X server; without that, it draws off screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/DesktopSession.h"
#include "app/VirtualDisplay.h"
#include "app/gl/GlRenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "qa/MissionBot.h"
#include "engine/base/Time.h"

namespace {

using namespace vellorin;


// One X server for the whole run, when the machine has no display of its own.
void ensureDisplay() {
    static std::unique_ptr<VirtualDisplay> display;
    if (std::getenv("DISPLAY") || display) return;
    std::string error;
    display = VirtualDisplay::start(error);
    if (display) setenv("DISPLAY", display->name().c_str(), 1);
    else std::cerr << "DesktopBench: " << error << "; drawing off screen\n";
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void BM_DesktopFrame(benchmark::State& state) {
    ensureDisplay();
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("vellorin-bench-" + std::to_string(getpid()));
    CommandLine line;
    line.content = VELLORIN_TEST_FIXTURES "/mission";
    line.dataDir = data.string();
    GameWindow::Options options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.hidden = true;
    options.offscreenWithoutDisplay = true;
    auto session = DesktopSession::start(line, options, std::cerr);
    if (!session) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    MissionBot::install(session->world(), BotMode::Default, line.seed);
    session->scenes().loadNow("Level1");
    GlRenderBackend& backend = session->backend();
    backend.setFinishEachFrame(true);
    World& world = session->world();
    const auto step = [&] { world.step(tunedFrameSeconds); };
    for (int i = 0; i < 60; ++i) step(); // uploads and first-use costs out of the way

    std::vector<double> frames, drawing;
    for (auto _ : state) {
        const double drawnBefore = backend.drawingSeconds();
        const auto start = std::chrono::steady_clock::now();
        step();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawing.push_back((backend.drawingSeconds() - drawnBefore) * 1000.0);
    }
    double total = 0.0, drawn = 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) total += frames[i], drawn += drawing[i];
    const auto n = static_cast<double>(frames.size());
    state.counters["fps"] = 1000.0 * n / total;
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["simulation_ms"] = (total - drawn) / n;
    state.counters["drawing_ms"] = drawn / n;
    state.counters["drawing_share"] = drawn / total;
    state.SetLabel(session->window().renderer());
    session.reset();
    std::filesystem::remove_all(data);
}

// 480 frames: the bot turns onto the first soldiers and shoots them.
BENCHMARK(BM_DesktopFrame)->Args({1280, 720})->Iterations(480)->Unit(benchmark::kMillisecond);

} // namespace
