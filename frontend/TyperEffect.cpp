// Typing the first mission's three-page briefing.
#include "frontend/TyperEffect.h"

#include <string_view>

#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/ui/Text.h"

namespace vellorin {

// Page 2 ends with a period that runs straight into page 3.
const char* const TyperEffect::page1 =
    "Officer, you are going to approach the area from the north. In this mission north side security post of the "
    "enemy camp has to be cleared for an easy security breach.";
const char* const TyperEffect::page2 =
    " Two guards standing and talking to each other, One sitting on ground busy in work, One standing back towards "
    "sniper, & One patrolling at small distance.";
const char* const TyperEffect::page3 =
    "The enemy isn't aware of your presence so take your first shot carefully. Good Luck!";
// Has to equal the three pages joined, character for character, including the space that opens
// page 2. Typing runs through this text but finds the page ends by comparing with the separate
// pages, so a difference would keep a page from ever being recognised as complete.
const char* const TyperEffect::fullText =
    "Officer, you are going to approach the area from the north. In this mission north side security post of the "
    "enemy camp has to be cleared for an easy security breach. Two guards standing and talking to each other, One "
    "sitting on ground busy in work, One standing back towards sniper, & One patrolling at small distance.The enemy "
    "isn't aware of your presence so take your first shot carefully. Good Luck!";

void TyperEffect::describe(Describe<TyperEffect>& d) {
    d.field<&TyperEffect::letterPause>("letterPause")
        .field<&TyperEffect::AllText>("AllText")
        .field<&TyperEffect::textAdded>("textAdded")
        .field<&TyperEffect::canvas>("canvas")
        .op<&TyperEffect::offit>("offit");
}

void TyperEffect::Start() {
    message = fullText;
    // Typing reads this copy, so clearing message at the end does not disturb it.
    letters_ = message;
    next_ = 0;
    typing_ = true;
    typeNext();
}

void TyperEffect::Update() {
    if (!typing_) return;
    // The wait has two stages. A letter typed at 5.00 s first waits for another frame; if that
    // comes at 5.02 s, the pause of 0.2 s is counted from there and the next letter goes up in the
    // first frame at or after 5.22 s.
    if (frameWait_) {
        if (world().frameCount() == typedFrame_) return;
        frameWait_ = false;
        resumeAt_ = world().time().time + letterPause;
        return;
    }
    if (world().time().time >= resumeAt_) typeNext();
}

// The page the letter at `index` of the whole briefing belongs to.
std::string_view TyperEffect::pageOf(std::size_t index) {
    // Subtracts the length of each page passed: if page 1 had 100 letters and page 2 had 50, index
    // 120 would become 20 and fall in page 2.
    for (const std::string_view page : {page1, page2}) {
        if (index < page.size()) return page;
        index -= page.size();
    }
    return page3;
}

// A finished page stays on screen: emptying textAdded leaves AllText as it is until the next letter.
void TyperEffect::typeNext() {
    // Typing ends one step after the last letter, when the following call finds nothing left.
    if (next_ >= letters_.size()) {
        typing_ = false;
        return;
    }
    // An empty textAdded marks the first letter of a page. The page is looked up before next_
    // advances, while it still points at that letter.
    if (textAdded.empty() && AllText) AllText->typedTowards = pageOf(next_);
    textAdded += letters_[next_++];
    setText(AllText, textAdded);
    if (textAdded == page1) textAdded.clear();
    if (textAdded == page2) textAdded.clear();
    // The last page also schedules the hiding of the canvas, one second later.
    if (textAdded == page3) {
        textAdded.clear();
        message.clear();
        invoke("offit", 1.0f);
    }
    frameWait_ = true;
    typedFrame_ = world().frameCount();
}

void TyperEffect::offit() { showObject(canvas, false); }

} // namespace vellorin
