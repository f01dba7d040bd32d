// Binds clips to the parts of one animated object and blends what its playing clips sample into one pose.
// Parts are found by path below the animated object once, when a clip is first bound; a part destroyed later
// is skipped. Switch keys and events that playback passes are queued and run after the pose is written, so
// that what they do (play another clip, destroy an object) never disturbs the frame's evaluation.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Transform;
struct TypeInfo;

class PoseMixer {
public:
    // Where one clip's tracks land on the object; kept by whatever plays the clip.
    struct Binding {
        std::vector<int> channels;                // per transform track; -1 where the object lacks the part
        std::vector<Ref<GameObject>> switchParts; // per switch track
        std::vector<const TypeInfo*> switchTypes; // per switch track; null for an active switch
        bool bound = false;
        // False when a part was missing when bound or has been destroyed since.
        bool intact() const;
    };

    // `player` names the animating component in reports; `report` says whether missing parts are logged.
    void bind(GameObject& root, const AnimationClip& clip, Binding& binding, const std::string& player, bool report);

    // Adds the clip's pose at `time` with `weight` to this frame's blend.
    void add(const AnimationClip& clip, const Binding& binding, float time, float weight);
    // Puts the clip's pose at `time` straight onto the parts: what add() at full weight and write() would
    // give when no other clip plays.
    void apply(const AnimationClip& clip, const Binding& binding, float time);
    // Writes the blend onto the parts and starts the next frame's. Where the weights add up to less than 1 the
    // pose leans toward each part's pose from before it was animated; parts no clip touched keep theirs.
    void write();

    // Queues the switch keys and events that forward playback passed between `from` and `to` (`from` itself
    // only when `includeFrom`, as when a clip starts).
    void passed(const AnimationClip& clip, const Binding& binding, GameObject& root, float from, float to,
                bool includeFrom);
    // Runs what passed() queued.
    void dispatch();

private:
    enum class Kind { Position, Rotation, Scale };
    struct Channel {
        std::string path;
        Kind kind = Kind::Position;
        Ref<GameObject> part;
        glm::vec3 restVector{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 sumVector{0.0f};
        glm::quat sumRotation{0.0f, 0.0f, 0.0f, 0.0f};
        float weight = 0.0f;
    };
    struct PendingSwitch {
        Ref<GameObject> part;
        const TypeInfo* type;
        bool on;
    };
    struct PendingEvent {
        Ref<GameObject> target;
        std::string message;
        Value argument;
    };

    int channelFor(GameObject& part, const std::string& path, Kind kind);
    glm::quat restSide(const Channel& channel, glm::quat q) const { return glm::dot(q, channel.restRotation) < 0.0f ? -q : q; }
    static void capture(Channel& channel, Transform& transform);

    std::vector<Channel> channels_;
    std::vector<PendingSwitch> pendingSwitches_;
    std::vector<PendingEvent> pendingEvents_;
};

// The descendant of `root` at a path of child names separated by '/'; `root` itself for "". Null if absent.
GameObject* findPart(GameObject& root, std::string_view path);

} // namespace vellorin
