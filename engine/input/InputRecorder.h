// Records the raw input events of a run, frame by frame, in the input script format, so that playing the
// recording in a fresh world with the same seed and frame time repeats the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Service.h"
#include "engine/input/Input.h"

namespace vellorin {

class InputRecorder : public Service, public InputHook {
public:
    static InputRecorder& of(World& world);
    explicit InputRecorder(World& world);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts a fresh recording; its frame 0 is the next frame sampled.
    void start();
    void stop() { recording_ = false; }
    bool recording() const { return recording_; }

    // Each event with its frame, counted from the recording's first frame.
    const std::vector<std::pair<std::uint64_t, InputEvent>>& events() const { return events_; }
    std::string text() const;
    bool writeFile(const std::filesystem::path& path) const;

    // One script line ("frame 12 touch down 0 100 200") for an event.
    static std::string line(std::uint64_t frame, const InputEvent& event);

    void beforeSample(World& world, Input& input) override;
    void sampled(World& world, const InputEvent& event) override;

private:
    Input& input_;
    bool recording_ = false;
    bool started_ = false;
    std::uint64_t startFrame_ = 0;
    std::vector<std::pair<std::uint64_t, InputEvent>> events_;
};

} // namespace vellorin
