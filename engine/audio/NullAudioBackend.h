// The backend of headless runs and tests: no device; it keeps a record of the sounds that started,
// the most recent `capacity` of them, so a long run cannot grow it without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace vellorin {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t capacity = 65536;

    bool pullsSamples() const override { return false; }
    void started(const PlayRecord& record) override;

    const std::deque<PlayRecord>& played() const { return played_; }
    // How many records name this clip.
    std::size_t count(std::string_view clip) const;
    // Every sound started since the run began, including records dropped for capacity.
    std::size_t total() const { return total_; }
    void clear() { played_.clear(); }

private:
    std::deque<PlayRecord> played_;
    std::size_t total_ = 0;
};

} // namespace vellorin
