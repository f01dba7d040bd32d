// Clip look-up by name with a per-world cache over the clip files.
#include "engine/anim/AnimationClipLibrary.h"

#include <algorithm>

#include "engine/anim/ClipFile.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

// Serves clips by name from one cache per world, so that a file is read at the first request and
// later requests share the result. A world gets its library when it is first asked for. get
// answers from the entries and calls load for a name not yet there, while add puts clips built in
// code into the same entries.
AnimationClipLibrary& AnimationClipLibrary::of(World& world) {
    if (auto* existing = world.service<AnimationClipLibrary>()) return *existing;
    return world.addService(std::make_unique<AnimationClipLibrary>());
}

void AnimationClipLibrary::setContentRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Failed reads are marked fromFile too, so they are tried again under the new root, while
    // clips given to add stay.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.fromFile; });
}

std::shared_ptr<const AnimationClip> AnimationClipLibrary::get(std::string_view name, std::string* error) {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(name), load(std::string(name))).first;
        if (!it->second.clip) Log::error("animation clip \"" + std::string(name) + "\": " + it->second.error);
    }
    if (error) *error = it->second.error;
    return it->second.clip;
}

void AnimationClipLibrary::add(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // Copied before the move below, which leaves clip null and its name out of reach.
    const std::string name = clip->name;
    entries_[name] = Entry{std::move(clip), {}, false};
}

AnimationClipLibrary::Entry AnimationClipLibrary::load(const std::string& name) const {
    // Names stay inside the clips folder.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; });
    if (!plain) return {nullptr, "not a clip name (clip names have no path separators)", true};
    ClipLoad loaded = loadClipFile(root_ / "clips" / (name + ".json"));
    return {std::move(loaded.clip), std::move(loaded.error), true};
}

} // namespace vellorin
