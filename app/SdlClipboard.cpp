/*
 * Copies text to and from SDL's clipboard as null-terminated strings.
 */
#include "app/SdlClipboard.h"

#include <string>

#include <SDL_clipboard.h>
#include <SDL_stdinc.h>

namespace vellorin {

bool SdlClipboard::setText(std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; }

std::string SdlClipboard::text() const {
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    // SDL allocated this buffer; release it only after copying.
    SDL_free(raw);
    return text;
}

} // namespace vellorin
