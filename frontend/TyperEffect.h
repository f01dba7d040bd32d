// The first mission's briefing, typed letter by letter in three pages: each page stays complete on screen
// until the next letter starts the following page, and the canvas goes a second after the last letter.
// Between letters the typing waits one frame and then letterPause seconds of game time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Text;

class TyperEffect : public Component {
public:
    static void describe(Describe<TyperEffect>& d);

    static const char* const fullText;
    static const char* const page1;
    static const char* const page2;
    static const char* const page3;

    float letterPause = 0.2f; // seconds per letter
    Ref<Text> AllText;
    std::string textAdded; // typed so far on this page
    Ref<GameObject> canvas;
    std::string message;

    void Start() override;
    void Update() override;

    void offit();

private:
    static std::string_view pageOf(std::size_t index);
    void typeNext();

    std::string letters_; // the message as it was when typing began
    std::size_t next_ = 0;
    bool typing_ = false;
    bool frameWait_ = false;
    std::uint64_t typedFrame_ = 0;
    double resumeAt_ = 0.0;
};

} // namespace vellorin
