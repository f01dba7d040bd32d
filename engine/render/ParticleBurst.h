// A short burst of small flying pieces (blood, sparks, dust): on its first run it throws `count` thin
// streaks out of its object in a cone round its forward axis; gravity bends them down, each is stretched
// along its flight, and all of them thin out and fade to nothing over `lifetime` seconds. The pieces are
// child objects of its own, so they go when its object goes. Their scatter comes from the object's place,
// not from the world's random numbers, so a burst never changes how a seeded run plays.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class GameObject;

class ParticleBurst : public Component {
public:
    static void describe(Describe<ParticleBurst>& d);

    int count = 14;
    float speed = 3.0f;      // units a second at the start, each piece between half and all of it
    float spread = 35.0f;    // degrees off the forward axis, at most
    float gravity = 9.8f;    // units a second squared, downwards
    float lifetime = 0.6f;   // seconds on the game clock until every piece has faded
    float size = 0.03f;      // a piece's thickness
    float stretch = 0.08f;   // seconds of flight a streak is long
    glm::vec4 color{0.5f, 0.0f, 0.0f, 0.9f};

    void Start() override;
    void Update() override;

    // Seconds since the burst began, and how many pieces still show.
    float age() const { return age_; }
    int piecesShown() const;

private:
    struct Piece {
        Ref<GameObject> object;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
    };

    void place(Piece& piece, float fade) const;

    std::vector<Piece> pieces_;
    float age_ = 0.0f;
};

} // namespace vellorin
