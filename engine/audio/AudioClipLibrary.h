// The world's clips by name. A name resolves to a clip made in code (add), else to the first of
// <root>/<name>.wav, .ogg and .json (a procedural recipe). Clips are read once and cached; a name that
// cannot be resolved is reported once and then reads as missing. Game thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/base/Service.h"

namespace vellorin {

class AudioClipLibrary : public Service {
public:
    static AudioClipLibrary& of(World& world);

    // Where recorded sounds and recipes live; relative paths start at the working folder.
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Null when the clip cannot be had; the reason is logged the first time.
    AudioClipPtr get(std::string_view name);
    // The same, with the reason handed back instead of logged.
    AudioClipPtr find(std::string_view name, std::string& error);

    // A clip made in code; it wins over files and replaces an earlier one of the same name.
    void add(AudioClipPtr clip);

private:
    struct Entry {
        AudioClipPtr clip;
        std::string error;
        bool reported = false;
    };
    Entry& resolve(std::string_view name);
    Entry read(const std::string& name) const;

    std::filesystem::path root_ = "content/sounds";
    std::unordered_map<std::string, AudioClipPtr> made_;
    std::unordered_map<std::string, Entry> cache_;
};

} // namespace vellorin
