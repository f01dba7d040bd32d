// A camera's last picture, kept while its view holds still, so that a frame in which a few things change redraws
// only the box of the screen they touch, and where their shadows may fall. The menus and the mission map stand
// still behind a few blinking markers: the lit, textured ground alone costs a software rasterizer a full-screen
// pass a frame, copying the kept picture back a small part of one. This decides; the scene drawer holds the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderBackend.h"

namespace vellorin {

class Texture2D;

class GlKeptView {
public:
    enum class Use {
        Direct, // the view moved, or the camera draws over what is there: draw straight into the target
        Redraw, // draw `area` of the kept picture again, then copy the picture into the target
        Copy,   // nothing changed: copy the kept picture into the target
    };
    struct Plan {
        Use use = Use::Direct;
        glm::vec4 area{0.0f}; // pixels, x and y from the bottom left; for Redraw
    };

    // What to do for `draw` into a target of `targetSize`; `shadowSize` is 0 when shadows are off. Remembers
    // `draw` as the picture's state for the next frame.
    Plan plan(const CameraDraw& draw, glm::ivec2 targetSize, int shadowSize);
    // The picture could not be kept: the next still frame draws it whole.
    void forget() { valid_ = false; }

private:
    // One drawn item as far as its pixels depend on it.
    struct ItemState {
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec2 tiling{1.0f};
        glm::vec3 emission{0.0f};
        bool unlit = false;
        bool textured = false;
        std::weak_ptr<const Texture2D> texture; // weak: a new picture at a freed one's address is another
        std::uint64_t textureRevision = 0;
        glm::vec4 area{0.0f}; // the screen box it and its shadow may touch
        bool operator==(const ItemState& other) const;
    };
    struct ViewState {
        const Camera* camera = nullptr;
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec4 pixelRect{0.0f};
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        glm::vec4 backgroundColor{0.0f};
        Environment environment;
        std::vector<LightItem> lights;
        glm::ivec2 targetSize{0};
        int shadowSize = 0;
        bool operator==(const ViewState& other) const;
    };

    static ViewState viewOf(const CameraDraw& draw, glm::ivec2 targetSize, int shadowSize);
    static std::vector<ItemState> itemsOf(const CameraDraw& draw, int shadowSize);
    glm::vec4 changedArea(const std::vector<ItemState>& items) const;

    ViewState view_;
    std::vector<ItemState> items_;
    bool valid_ = false; // the picture holds view_ and items_ as drawn
};

} // namespace vellorin
