// The clips of one world by name: clips made in code, and clip files read once from <content>/clips/ and
// shared by every object that plays them. A file that cannot be used is reported once and stays missing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Service.h"

namespace vellorin {

class World;

class AnimationClipLibrary : public Service {
public:
    // The world's library, made on first use.
    static AnimationClipLibrary& of(World& world);

    // The content folder; clips are read from its "clips" folder. Changing it forgets the clips read so far.
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return root_; }

    // The clip of that name, or null with the reason in `error` (and in the log, the first time).
    std::shared_ptr<const AnimationClip> get(std::string_view name, std::string* error = nullptr);
    // Makes a clip built in code known by its name, in place of any file or earlier clip of that name.
    void add(std::shared_ptr<const AnimationClip> clip);

private:
    struct Entry {
        std::shared_ptr<const AnimationClip> clip;
        std::string error;
        bool fromFile = false;
    };
    Entry load(const std::string& name) const;

    std::filesystem::path root_ = "content";
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace vellorin
