// Clip binding, weighted blending of sampled poses, and the queue of passed switch keys and events.
#include "engine/anim/PoseMixer.h"

#include <algorithm>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

// Turns clips into movement of one object's parts. Binding resolves a clip's tracks to indexes
// into a shared channel list, where clips that move the same property of the same path meet. In a
// frame, weighted samples are summed into the channels, then written onto the transforms, and the
// sums are cleared for the next frame; a lone clip can skip the sums and be applied directly.
// Switch keys and events passed by playback wait in two queues until dispatch runs them. Sampling
// and passing index a binding's lists by track number, so the binding must have been made from the
// same clip.
GameObject* findPart(GameObject& root, std::string_view path) {
    Transform* at = &root.transform();
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at ? &at->gameObject() : nullptr;
}

bool PoseMixer::Binding::intact() const {
    if (!bound) return false;
    if (std::any_of(channels.begin(), channels.end(), [](int c) { return c < 0; })) return false;
    // A switch track whose part or component was not found holds an empty reference, so it fails
    // here just as a negative channel does above.
    return std::all_of(switchParts.begin(), switchParts.end(), [](const Ref<GameObject>& p) { return bool(p); });
}

// Takes the transform's present values as the rest pose. restVector holds the scale for a Scale
// channel and the position otherwise; the rotation is stored for every kind but used just by
// Rotation channels.
void PoseMixer::capture(Channel& channel, Transform& transform) {
    channel.restVector = channel.kind == Kind::Scale ? transform.localScale() : transform.localPosition();
    channel.restRotation = transform.localRotation();
}

// Two clips that both move the position of "arm" get the same index, which lets their samples
// blend, while its rotation is a separate channel. Binding again to the same part keeps the rest
// pose captured first, so a pose already changed by animation is not taken for rest.
int PoseMixer::channelFor(GameObject& part, const std::string& path, Kind kind) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        if (c.path != path || c.kind != kind) continue;
        if (c.part != &part) {
            // The part was replaced since this channel was made: animate the new one from its own pose.
            c.part = Ref<GameObject>(&part);
            capture(c, part.transform());
        }
        return static_cast<int>(i);
    }
    // Adding a channel may move the whole vector, so bindings keep the index rather than a
    // reference. Channels are never removed, which keeps older indexes valid.
    Channel& c = channels_.emplace_back();
    c.path = path;
    c.kind = kind;
    c.part = Ref<GameObject>(&part);
    capture(c, part.transform());
    return static_cast<int>(channels_.size() - 1);
}

void PoseMixer::bind(GameObject& root, const AnimationClip& clip, Binding& binding, const std::string& player,
                     bool report) {
    auto missing = [&](const std::string& path, const std::string& what) {
        if (report)
            Log::warning(player + " on \"" + root.name() + "\": clip \"" + clip.name + "\" animates " + what +
                         " of \"" + path + "\", which \"" + root.name() + "\" does not have");
    };
    binding.channels.clear();
    for (const TransformTrack& track : clip.tracks) {
        GameObject* part = findPart(root, track.path);
        if (!part) missing(track.path, trackPropertyName(track.property));
        const Kind kind = track.isRotation() ? Kind::Rotation
                          : track.property == TrackProperty::Scale ? Kind::Scale
                                                                   : Kind::Position;
        // One entry is pushed per track, found or not, so that entry i belongs to clip.tracks[i]
        // in add() and apply().
        binding.channels.push_back(part ? channelFor(*part, track.path, kind) : -1);
    }
    binding.switchParts.clear();
    binding.switchTypes.clear();
    for (const SwitchTrack& track : clip.switches) {
        GameObject* part = findPart(root, track.path);
        const TypeInfo* type = nullptr;
        if (!part) missing(track.path, track.component.empty() ? "the active switch" : track.component);
        if (part && !track.component.empty()) {
            type = TypeRegistry::global().find(track.component);
            const bool has = type && std::any_of(part->components().begin(), part->components().end(),
                                                 [&](const auto& c) { return &c->type() == type; });
            if (!has) missing(track.path, "the component " + track.component);
            // Dropping the part makes passed() skip this track. Otherwise the null type of an
            // unknown component name would read as an active switch in dispatch() and toggle the
            // whole object.
            if (!has) part = nullptr;
        }
        binding.switchParts.emplace_back(part);
        binding.switchTypes.push_back(type);
    }
    binding.bound = true;
}

void PoseMixer::add(const AnimationClip& clip, const Binding& binding, float time, float weight) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const int index = binding.channels[i];
        if (index < 0) continue;
        Channel& c = channels_[static_cast<std::size_t>(index)];
        const TransformTrack& track = clip.tracks[i];
        if (c.kind == Kind::Rotation) {
            // q and -q are the same turn; blend the ones on the rest pose's side so they do not cancel out.
            c.sumRotation += restSide(c, track.sampleRotation(time)) * weight;
        } else {
            c.sumVector += track.sampleVector(time) * weight;
        }
        // Weight is counted per channel because one clip may lack a track that another has. Clips
        // at 0.25 and 0.5 that both move a part leave 0.75 here, and write() fills the other 0.25
        // from the rest pose.
        c.weight += weight;
    }
}

void PoseMixer::apply(const AnimationClip& clip, const Binding& binding, float time) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const int index = binding.channels[i];
        if (index < 0) continue;
        const Channel& c = channels_[static_cast<std::size_t>(index)];
        GameObject* part = c.part.get();
        if (!part) continue;
        Transform& t = part->transform();
        const TransformTrack& track = clip.tracks[i];
        if (c.kind == Kind::Rotation) {
            const glm::quat q = restSide(c, track.sampleRotation(time));
            // A quaternion of almost no length describes no turn, so the part keeps the rotation
            // it has.
            if (glm::dot(q, q) > 1e-12f) t.setLocalRotation(q);
        } else if (c.kind == Kind::Scale) {
            t.setLocalScale(track.sampleVector(time));
        } else {
            t.setLocalPosition(track.sampleVector(time));
        }
    }
}

void PoseMixer::write() {
    for (Channel& c : channels_) {
        // Nothing was added to this channel since the last write, so the transform is left as it
        // is rather than put back to rest.
        if (c.weight <= 0.0f) continue;
        if (GameObject* part = c.part.get()) {
            Transform& t = part->transform();
            const float rest = std::max(0.0f, 1.0f - c.weight);
            if (c.kind == Kind::Rotation) {
                const glm::quat q = c.sumRotation + c.restRotation * rest;
                if (glm::dot(q, q) > 1e-12f) t.setLocalRotation(q);
            } else {
                // From full weight up the sum is averaged: positions 2 and 4, both at weight 1,
                // sum to 6 and give 3. Below it the rest pose fills in: position 4 at weight 0.25
                // over a rest of 0 gives 1.
                const glm::vec3 v = c.weight >= 1.0f ? c.sumVector / c.weight : c.sumVector + c.restVector * rest;
                if (c.kind == Kind::Scale) t.setLocalScale(v);
                else t.setLocalPosition(v);
            }
        }
        // Cleared even when the part is gone, so a replacement bound to this channel later does
        // not begin with old sums.
        c.sumVector = glm::vec3(0.0f);
        c.sumRotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
        c.weight = 0.0f;
    }
}

namespace {
// The span leaves out its start and includes its end, so adjoining steps pass a key once: a key at
// 0.5 is passed going from 0.4 to 0.5 and not again from 0.5 to 0.6. A key at the very start needs
// includeFrom.
bool within(float t, float from, float to, bool includeFrom) { return (t > from || (includeFrom && t == from)) && t <= to; }
} // namespace

void PoseMixer::passed(const AnimationClip& clip, const Binding& binding, GameObject& root, float from, float to,
                       bool includeFrom) {
    for (std::size_t i = 0; i < clip.switches.size(); ++i) {
        if (!binding.switchParts[i]) continue;
        const SwitchTrack& track = clip.switches[i];
        // Only the last key passed counts: a part that flicked on and off within one frame ends off.
        for (std::size_t k = track.times.size(); k-- > 0;) {
            if (!within(track.times[k], from, to, includeFrom)) continue;
            pendingSwitches_.push_back({binding.switchParts[i], binding.switchTypes[i], track.values[k] != 0});
            break;
        }
    }
    // Unlike switch keys, every event inside the span is queued, in the clip's order.
    for (const AnimationEvent& event : clip.events)
        if (within(event.time, from, to, includeFrom))
            pendingEvents_.push_back({Ref<GameObject>(&root), event.message, event.argument});
}

void PoseMixer::dispatch() {
    if (pendingSwitches_.empty() && pendingEvents_.empty()) return;
    // The queues are emptied before anything runs, since a handler may cause more to be queued.
    // That lands in the members for a later dispatch() and cannot disturb the loops below.
    auto switches = std::move(pendingSwitches_);
    auto events = std::move(pendingEvents_);
    pendingSwitches_.clear();
    pendingEvents_.clear();
    for (const PendingSwitch& s : switches) {
        // Looked up at the last moment, because an earlier switch in this loop may have led to the
        // part's destruction.
        GameObject* part = s.part.get();
        if (!part) continue;
        if (!s.type) {
            part->setActive(s.on);
            continue;
        }
        for (const auto& c : part->components())
            if (&c->type() == s.type) {
                c->setEnabled(s.on);
                // Just the first component of the type is switched. Leaving at once also means the
                // list is not walked further, in case setEnabled changed it.
                break;
            }
    }
    // Events run after all the switches, so their receivers find parts and components already in
    // the new state.
    for (const PendingEvent& e : events)
        if (GameObject* target = e.target.get()) target->sendMessage(e.message, e.argument);
}

} // namespace vellorin
