// Recording of started sounds for headless runs.
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace vellorin {

void NullAudioBackend::started(const PlayRecord& record) {
    ++total_;
    // Makes room before adding, so the deque never passes capacity: without a clear(), start
    // number 65537 pushes out the first record, while total_ reads 65537.
    if (played_.size() == capacity) played_.pop_front();
    played_.push_back(record);
}

std::size_t NullAudioBackend::count(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

} // namespace vellorin
