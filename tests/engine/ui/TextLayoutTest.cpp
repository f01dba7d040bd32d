// Text broken into lines, and text being typed towards a whole: at every letter each line sits where the
// whole text's line sits and shows the beginning of it, so no letter moves as more are typed.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextLayout.h"

namespace vellorin::testing {
namespace {

// Every glyph is half the font size wide: at size 20, ten pixels a letter.
const MonospaceFontMetrics halfSizeGlyphs;

struct TypedCase {
    // Becomes the end of the test's name, where googletest takes only letters, digits and
    // underscores, and must differ from case to case.
    const char* name;
    const char* whole;
    // In pixels; at size 20 a tenth of it is the number of letters that fit, so 300 holds 30.
    float boxWidth;
    TextAnchor alignment;
};

// The cases cover what could shift a line: wrapping, spaces at the start or doubled, a forced
// break, centring, and a 37 letter word in a box that holds 12.
const TypedCase typedCases[] = {
    {"WrappedWords", "Officer, you are going to approach the area from the north. In this mission", 300,
     TextAnchor::UpperLeft},
    {"LeadingSpace", " Two guards standing and talking to each other, One sitting on ground", 250,
     TextAnchor::UpperLeft},
    {"DoubleSpacesAndBreaks", "Stay low.  Wait for\nthe patrol to pass the  gate, then fire.", 200,
     TextAnchor::UpperLeft},
    {"Centred", "Enemy forces capture your man; rescue him before they cross the border", 260,
     TextAnchor::MiddleCenter},
    {"LongerThanTheBox", "Excercise_in_the_middle_of_the_desert and more", 120, TextAnchor::UpperLeft},
};

class TypedTextTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedTextTest, EveryLetterStaysWhereTheWholeTextPutsIt) {
    const TypedCase& c = GetParam();
    const std::string whole = c.whole;
    const Rect box(10, 20, c.boxWidth, 200);
    // The yardstick for every step: the whole text is laid out once and each typed beginning is
    // compared with it.
    const auto complete = layoutText(whole, box, 20, c.alignment, true, halfSizeGlyphs);
    for (std::size_t n = 1; n <= whole.size(); ++n) {
        const std::string typed = whole.substr(0, n);
        const auto lines = layoutTypedText(typed, whole, box, 20, c.alignment, true, halfSizeGlyphs);
        // Stops the test here, because the loop below uses the same index for both lists.
        ASSERT_LE(lines.size(), complete.size()) << "typed \"" << typed << "\"";
        std::string shown;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Compared exactly, without a tolerance. In the centred case this holds only if a line
            // is placed by its full width, not by the part typed so far.
            EXPECT_EQ(lines[i].rect.x, complete[i].rect.x) << "line " << i << " of \"" << typed << "\"";
            EXPECT_EQ(lines[i].rect.y, complete[i].rect.y) << "line " << i << " of \"" << typed << "\"";
            EXPECT_TRUE(complete[i].text.starts_with(lines[i].text))
                << "\"" << lines[i].text << "\" is not the beginning of \"" << complete[i].text << "\"";
            // Only the last line may be unfinished; once a letter has gone to the next line, the
            // one before must be complete.
            if (i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].text, complete[i].text) << "an earlier line is whole";
            }
            shown += lines[i].text;
        }
        std::string typedLetters;
        // Spaces and line breaks are left out because a line may drop them where it ends. What
        // remains must match in order, so a lost or repeated letter fails.
        for (char ch : typed)
            if (ch != ' ' && ch != '\n') typedLetters += ch;
        std::string shownLetters;
        for (char ch : shown)
            if (ch != ' ') shownLetters += ch;
        EXPECT_EQ(shownLetters, typedLetters) << "every typed letter shows, once";
    }
    EXPECT_EQ(layoutTypedText(whole, whole, box, 20, c.alignment, true, halfSizeGlyphs).size(), complete.size());
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextTest, ::testing::ValuesIn(typedCases),
                         [](const auto& test) { return std::string(test.param.name); });

// At ten pixels a letter, "The area. In t" takes 140 of the 150 pixels, but "The area. In this"
// would take 170. The "t" therefore has to start on the second line at once, or it would jump
// there as the word grows.
TEST(TypedText, AWordThatWillNotFitStartsOnTheNextLineFromItsFirstLetter) {
    // "In t" fits the first line; "In this" does not.
    const std::string whole = "The area. In this";
    const Rect box(0, 0, 150, 100);
    const auto lines = layoutTypedText("The area. In t", whole, box, 20, TextAnchor::UpperLeft, true, halfSizeGlyphs);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "The area. In");
    EXPECT_EQ(lines[1].text, "t");
    EXPECT_EQ(lines[1].rect.x, 0.0f);
    // The counterpart: without knowledge of the whole, the same letters stay on one line.
    const auto alone = layoutText("The area. In t", box, 20, TextAnchor::UpperLeft, true, halfSizeGlyphs);
    EXPECT_EQ(alone.size(), 1u) << "laid out on its own the half word would still sit on the first line";
}

// With no shared beginning there are no lines to hold on to, so the result must equal that of
// layoutText for the typed words alone.
TEST(TypedText, TextThatIsNotTheBeginningOfTheWholeIsLaidOutOnItsOwn) {
    const Rect box(0, 0, 150, 100);
    const auto lines = layoutTypedText("Other words", "The area. In this", box, 20, TextAnchor::UpperLeft, true,
                                       halfSizeGlyphs);
    const auto alone = layoutText("Other words", box, 20, TextAnchor::UpperLeft, true, halfSizeGlyphs);
    ASSERT_EQ(lines.size(), alone.size());
    EXPECT_EQ(lines[0].text, alone[0].text);
    EXPECT_EQ(lines[0].rect, alone[0].rect);
}

} // namespace
} // namespace vellorin::testing
