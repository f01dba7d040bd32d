// The desktop's clipboard through SDL2, for the share stand-in. Needs the video subsystem (the window) to be up.
#pragma once

#include "engine/app/Clipboard.h"

namespace vellorin {

class SdlClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override;
    std::string text() const override;
};

} // namespace vellorin
