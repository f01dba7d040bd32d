// Typing a mission's three briefing messages one after the other.
#include "frontend/TyperEffectLevel3.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/ui/Text.h"

namespace vellorin {

void TyperEffectLevel3::describe(Describe<TyperEffectLevel3>& d) {
    d.field<&TyperEffectLevel3::letterPause>("letterPause")
        .field<&TyperEffectLevel3::AllText>("AllText")
        .field<&TyperEffectLevel3::textAdded>("textAdded")
        .field<&TyperEffectLevel3::canvas>("canvas")
        .field<&TyperEffectLevel3::message1>("message1")
        .field<&TyperEffectLevel3::message2>("message2")
        .field<&TyperEffectLevel3::message3>("message3")
        .field<&TyperEffectLevel3::stopTimerTyperMsgEnd>("stopTimerTyperMsgEnd")
        .field<&TyperEffectLevel3::TypingSoundGO>("TypingSoundGO")
        .field<&TyperEffectLevel3::MusicBGBinocularAnim>("MusicBGBinocularAnim")
        .op<&TyperEffectLevel3::CallAgain>("CallAgain")
        .op<&TyperEffectLevel3::starttypingSound>("starttypingSound")
        .op<&TyperEffectLevel3::offit>("offit");
}

void TyperEffectLevel3::Start() {
    // Must be set before startTyping(), which copies message into the new pass.
    message = message1;
    startTyping();
    invoke("starttypingSound", 0.4f);
    // The pauses between letters are measured in game time, so a time scale left at zero would
    // stall the briefing after its first letter.
    world().time().timeScale = 1.0f;
}

void TyperEffectLevel3::Update() {
    const double now = world().time().time;
    // typeNext() only schedules the following message and adds no pass itself, so typings_ does
    // not grow during this loop. The frame test limits a pass to one letter per frame even when
    // letterPause is 0.
    for (Typing& typing : typings_)
        if (now >= typing.resumeAt && world().frameCount() > typing.typedFrame) typeNext(typing);
    // Finished passes are removed after the loop, so that it does not erase from the vector it is
    // walking.
    std::erase_if(typings_, [](const Typing& t) { return t.next >= t.letters.size(); });
}

// The first letter goes up at once; the rest follow from the per-frame step.
void TyperEffectLevel3::startTyping() {
    // The pass owns a copy of the letters, because message moves on to the next text as soon as
    // this one is complete.
    typings_.push_back({message, 0, 0.0, 0});
    Typing& first = typings_.back();
    // An empty message types no letter, and since the next message is scheduled only after a
    // letter, the sequence ends there.
    if (!first.letters.empty()) typeNext(first);
    std::erase_if(typings_, [](const Typing& t) { return t.next >= t.letters.size(); });
}

void TyperEffectLevel3::typeNext(Typing& typing) {
    if (typing.next >= typing.letters.size()) return;
    if (AllText) AllText->typedTowards = typing.letters;
    // textAdded is shared by all passes, while the position in the letters belongs to each pass.
    textAdded += typing.letters[typing.next++];
    typing.resumeAt = world().time().time + letterPause;
    typing.typedFrame = world().frameCount();
    setText(AllText, textAdded);
    // The text alone tells which message has ended, so the three must differ and none may begin
    // with the whole of another. The next message is only chosen here; CallAgain() starts it after
    // the pause.
    if (textAdded == message1) {
        message = message2;
        invoke("CallAgain", stopTimerTyperMsgEnd);
        showObject(TypingSoundGO, false);
    }
    if (textAdded == message2) {
        message = message3;
        invoke("CallAgain", stopTimerTyperMsgEnd);
        showObject(TypingSoundGO, false);
    }
    if (textAdded == message3) {
        showObject(TypingSoundGO, false);
        message.clear();
    }
}

void TyperEffectLevel3::CallAgain() {
    // Emptied before typing starts, or the new letters would be appended to the old message and
    // the end would not be recognised. The old text stays on screen until the first new letter
    // replaces it.
    textAdded.clear();
    switchSounds();
    startTyping();
}

void TyperEffectLevel3::starttypingSound() { switchSounds(); }

// Only ever switches objects on. The typing sound goes off in typeNext() when a message ends, so
// each new message has to call this again.
void TyperEffectLevel3::switchSounds() {
    const Prefs& prefs = world().prefs();
    if (soundOn(prefs)) showObject(TypingSoundGO, true);
    if (musicOn(prefs)) showObject(MusicBGBinocularAnim, true);
}

void TyperEffectLevel3::offit() { showObject(canvas, false); }

} // namespace vellorin
