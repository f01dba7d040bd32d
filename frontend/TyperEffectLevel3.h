// A mission's three-message briefing, typed letter by letter with letterPause seconds of game time between
// letters. When a message is complete the typing sound stops and the next message starts after
// stopTimerTyperMsgEnd seconds. The typing sound and the intro music come on only with their switches on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Text;

class TyperEffectLevel3 : public Component {
public:
    static void describe(Describe<TyperEffectLevel3>& d);

    float letterPause = 0.2f;
    Ref<Text> AllText;
    std::string textAdded;
    Ref<GameObject> canvas;
    std::string message; // the message being typed
    std::string message1;
    std::string message2;
    std::string message3;
    float stopTimerTyperMsgEnd = 1.0f; // seconds between messages
    Ref<GameObject> TypingSoundGO;
    Ref<GameObject> MusicBGBinocularAnim;

    void Start() override;
    void Update() override;

    void CallAgain();
    void starttypingSound();
    void offit();

private:
    // One pass over the letters a message had when it began; several may run at once.
    struct Typing {
        std::string letters;
        std::size_t next = 0;
        double resumeAt = 0.0;
        std::uint64_t typedFrame = 0;
    };

    void startTyping();
    void typeNext(Typing& typing);
    void switchSounds();

    std::vector<Typing> typings_;
};

} // namespace vellorin
