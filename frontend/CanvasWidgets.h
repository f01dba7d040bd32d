// Canvas pieces that screens built in code share: a rectangle placed in its parent (canvas units from the
// parent's centre), a line of text, a button with a label, all in the menus' colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextAnchor.h"

namespace vellorin {

class Button;
class GameObject;
class Text;

namespace widgets {

inline constexpr glm::vec4 panelColour{0.06f, 0.08f, 0.06f, 0.96f};
inline constexpr glm::vec4 buttonColour{0.16f, 0.2f, 0.16f, 0.92f};
inline constexpr glm::vec4 accentColour{0.95f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 textColour{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 quietColour{0.78f, 0.8f, 0.76f, 1.0f};

// An empty element under `parent`.
GameObject& element(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size);
// An element that fills its parent.
GameObject& filling(GameObject& parent, std::string name);
// A plain coloured rectangle; it takes touches, so what lies under it does not.
GameObject& panel(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, glm::vec4 colour);
Text& label(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, std::string_view text,
            int fontSize, TextAnchor alignment = TextAnchor::MiddleLeft, glm::vec4 colour = textColour);
// A button whose label is the returned text.
Text& button(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size, std::string_view text,
             std::function<void()> onClick, int fontSize = 24);

} // namespace widgets
} // namespace vellorin
