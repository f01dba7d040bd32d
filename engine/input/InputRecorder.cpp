/*
 * Listens to Input as a hook, stores each raw event with its frame number and writes the list out
 * as script text. start only clears and arms; the next beforeSample fixes frame 0, and sampled
 * appends until stop. Since Input shows an event once, when it enters sampling, the frame stored
 * is the one it arrived in and not a later one it may have waited for.
 */
#include "engine/input/InputRecorder.h"

#include <charconv>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// Shortest text that reads back as the same float, so a replay lands on exactly the same pixels.
std::string number(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string point(glm::vec2 p) { return number(p.x) + " " + number(p.y); }

// The words and their order have to stay what the read functions of InputScript accept, or a
// recording no longer plays.
std::string describe(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    const std::string id = std::to_string(e.id);
    switch (e.kind) {
    case Kind::TouchDown: return "touch down " + id + " " + point(e.point);
    case Kind::TouchMove: return "touch move " + id + " " + point(e.point);
    case Kind::TouchUp: return "touch up " + id + " " + point(e.point);
    case Kind::TouchCancel: return "touch cancel " + id;
    case Kind::MouseButton: return std::string("mouse ") + (e.down ? "down " : "up ") + id + " " + point(e.point);
    case Kind::MouseMove: return "mouse move " + point(e.point);
    case Kind::Scroll: return "scroll " + number(e.amount);
    case Kind::Key: return std::string("key ") + (e.down ? "down " : "up ") + std::string(keyName(e.key));
    }
    return {};
}

} // namespace

InputRecorder& InputRecorder::of(World& world) {
    if (auto* existing = world.service<InputRecorder>()) return *existing;
    return world.addService(std::make_unique<InputRecorder>(world));
}

InputRecorder::InputRecorder(World& world) : input_(Input::of(world)) { input_.addHook(*this); }

InputRecorder::~InputRecorder() { input_.removeHook(*this); }

void InputRecorder::start() {
    events_.clear();
    recording_ = true;
    started_ = false;
}

void InputRecorder::beforeSample(World& world, Input&) {
    if (!recording_ || started_) return;
    started_ = true;
    // Fixed here and not by the first event, so quiet frames at the start count too: with sampling
    // starting at frame 120, an event in frame 123 is stored as 3.
    startFrame_ = world.frameCount();
}

void InputRecorder::sampled(World& world, const InputEvent& event) {
    if (recording_) events_.emplace_back(world.frameCount() - startFrame_, event);
}

std::string InputRecorder::line(std::uint64_t frame, const InputEvent& event) {
    return "frame " + std::to_string(frame) + " " + describe(event);
}

std::string InputRecorder::text() const {
    std::string out = "# recorded input: frames count from the first frame of the recording\n";
    for (const auto& [frame, event] : events_) out += line(frame, event) + "\n";
    return out;
}

bool InputRecorder::writeFile(const std::filesystem::path& path) const {
    std::ofstream file(path);
    // Writing to a stream that failed to open does nothing, so the one test after close covers
    // opening as well.
    file << text();
    // A full disk shows only when the buffer reaches it.
    file.close();
    if (file) return true;
    Log::error("input recording " + path.string() + " cannot be written");
    return false;
}

} // namespace vellorin
