// Where the mixed sound goes. A device backend (the desktop front's) pulls AudioSystem::mix from its own
// thread; without one the system moves playback on by each frame's real time. Every backend hears, on the
// game thread, of each sound that starts, which is what a headless run records.
#pragma once

#include <cstdint>
#include <string>

namespace vellorin {

struct PlayRecord {
    std::string clip;      // the clip's name
    std::string object;    // the playing source's object; empty for a clip played at a point
    float volume = 1.0f;   // source volume × volume scale when it started (mute not applied)
    float volumeScale = 1; // the one-shot's scale; 1 for a played clip
    bool oneShot = false;  // PlayOneShot (or a clip at a point) rather than Play
    bool loop = false;
    bool muted = false;
    std::uint64_t frame = 0; // the world's frame count
    double time = 0.0;       // real seconds since start-up
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when an output device calls AudioSystem::mix itself, and so sets the pace of playback.
    virtual bool pullsSamples() const = 0;
    virtual void started(const PlayRecord& record) = 0;
};

} // namespace vellorin
