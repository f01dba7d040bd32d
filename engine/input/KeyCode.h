// Keyboard keys the game and its tools read, with the names input scripts and recordings write them by.
// Escape is the phone's back key.
#pragma once

#include <optional>
#include <string_view>

namespace vellorin {

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftAlt,
    Count
};

constexpr int keyCodeCount = static_cast<int>(KeyCode::Count);

std::string_view keyName(KeyCode code);
// Exact, case-sensitive names as keyName writes them ("Escape", "W", "Alpha1").
std::optional<KeyCode> keyFromName(std::string_view name);

} // namespace vellorin
