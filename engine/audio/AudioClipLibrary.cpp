// Clip look-up by name with a cache, and the scene-field codec that goes through it.
#include "engine/audio/AudioClipLibrary.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

// Turns sound names into shared clips and remembers each outcome, failures included, until the
// root changes or a clip of that name is added. Both lookups share one cache: get logs a failure
// the first time it meets it, while find only hands the text back, so a later get can still log
// it. Scene fields decode through find.
AudioClipLibrary& AudioClipLibrary::of(World& world) {
    if (auto* existing = world.service<AudioClipLibrary>()) return *existing;
    return world.addService(std::make_unique<AudioClipLibrary>());
}

void AudioClipLibrary::setRoot(std::filesystem::path root) {
    // Cached clips and failures came from the old root, so both are dropped. Clips made in code
    // stay in made_ and resolve again on the next lookup.
    root_ = std::move(root);
    cache_.clear();
}

AudioClipPtr AudioClipLibrary::get(std::string_view name) {
    Entry& entry = resolve(name);
    if (!entry.clip && !entry.reported) {
        entry.reported = true;
        Log::error(entry.error);
    }
    return entry.clip;
}

AudioClipPtr AudioClipLibrary::find(std::string_view name, std::string& error) {
    const Entry& entry = resolve(name);
    error = entry.error;
    return entry.clip;
}

void AudioClipLibrary::add(AudioClipPtr clip) {
    if (!clip) return;
    // resolve consults the cache first, so an old file clip or failure left there would hide the
    // new clip.
    cache_.erase(clip->name());
    made_[clip->name()] = std::move(clip);
}

AudioClipLibrary::Entry& AudioClipLibrary::resolve(std::string_view name) {
    const std::string key(name);
    auto it = cache_.find(key);
    // Failures are cached too, so a file that appears later goes unseen. The returned reference
    // survives later inserts, because unordered_map does not move its elements when it rehashes.
    if (it == cache_.end()) it = cache_.emplace(key, read(key)).first;
    return it->second;
}

AudioClipLibrary::Entry AudioClipLibrary::read(const std::string& name) const {
    if (auto made = made_.find(name); made != made_.end()) return {made->second, {}};
    const std::filesystem::path relative(name);
    bool climbs = relative.is_absolute() || name.empty();
    // Any ".." part is refused, even in "a/../b", which would stay under the root.
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (climbs) return {nullptr, "sound name \"" + name + "\" must be a plain name under " + root_.string()};
    for (const char* extension : {".wav", ".ogg", ".json"}) {
        std::filesystem::path file = root_ / relative;
        // Appending keeps dots in the name: "click.v2" becomes "click.v2.wav", where
        // replace_extension would give "click.wav".
        file += extension;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) continue;
        // Sounds in subfolders keep their full name, so messages and records say which one played.
        AudioClip::Result loaded = AudioClip::load(file, name);
        // The first file that exists decides; if a .wav fails to load, its error is returned and
        // the .ogg is not tried.
        return {loaded.clip, loaded.error};
    }
    return {nullptr, "no sound named \"" + name + "\" (looked for " + (root_ / relative).string() +
                         ".wav, .ogg and .json)"};
}

const char* FieldCodec<AudioClipPtr>::typeName() { return "a sound name"; }

bool FieldCodec<AudioClipPtr>::decode(const nlohmann::json& value, AudioClipPtr& out, FieldContext& ctx) {
    if (value.is_null()) return out = nullptr, true;
    if (!value.is_string()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    std::string error;
    AudioClipPtr clip = AudioClipLibrary::of(ctx.world()).find(value.get<std::string>(), error);
    if (!clip) {
        ctx.fail(error);
        return false;
    }
    out = std::move(clip);
    return true;
}

void FieldCodec<AudioClipPtr>::encode(const AudioClipPtr& in, nlohmann::json& out) {
    if (in) out = in->name();
    else out = nullptr;
}

} // namespace vellorin
