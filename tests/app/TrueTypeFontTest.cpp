// Text measured with the system's TrueType font, and the UTF-8 walk under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include <unistd.h>

#include "app/DesktopSession.h"
#include "app/text/TrueTypeFont.h"
#include "app/text/Utf8.h"
#include "engine/ui/TextLayout.h"

namespace vellorin {
namespace {

// The stream operator makes a failing test print the case's name instead of its raw bytes.
struct Utf8Case {
    friend std::ostream& operator<<(std::ostream& os, const Utf8Case& c) { return os << c.name; }
    const char* name;
    std::string text;
    std::vector<char32_t> codePoints;
};

class Utf8Walk : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Walk, GivesTheCodePointsOrReplacementMarks) {
    std::vector<char32_t> got;
    // Only nextCodePoint moves the position, so it has to consume at least one byte even of
    // malformed text, or the loop would not end.
    for (std::size_t at = 0; at < GetParam().text.size();) got.push_back(nextCodePoint(GetParam().text, at));
    EXPECT_EQ(got, GetParam().codePoints);
}

// For the two-byte case, C3 gives the bits 3 and A9 gives 0x29, and 3 * 64 + 0x29 is 0xE9. Each
// malformed sequence here yields a single mark for all its bytes, and the ASCII letter after one
// must survive. The literal "\x80" "a" is split because the letter a would otherwise be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    TrueTypeFont, Utf8Walk,
    ::testing::Values(Utf8Case{"Ascii", "Ok!", {U'O', U'k', U'!'}}, Utf8Case{"TwoBytes", "\xC3\xA9", {0xE9}},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}}, Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      Utf8Case{"Overlong", "\xC0\x80", {replacementCharacter}},
                      Utf8Case{"CutShort", "\xE2\x82", {replacementCharacter}},
                      Utf8Case{"CutShortThenAscii", "\xE2\x82x", {replacementCharacter, U'x'}},
                      Utf8Case{"LoneContinuation", "\x80" "a", {replacementCharacter, U'a'}},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", {replacementCharacter}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class TrueTypeFontTest : public ::testing::Test {
protected:
    // Without the system font the tests are skipped rather than failed.
    void SetUp() override {
        std::string error;
        font = TrueTypeFont::load(DesktopSession::fontFile, error);
        if (!font) GTEST_SKIP() << error << " (Debian package fonts-dejavu-core)";
    }
    std::shared_ptr<TrueTypeFont> font;
};

TEST_F(TrueTypeFontTest, WidthsFollowTheGlyphsAndTheSize) {
    EXPECT_EQ(font->width("", 20), 0.0f);
    // Widths are compared with each other, not with fixed numbers, so the checks do not depend on
    // the font's exact measures.
    EXPECT_GT(font->width("WWWW", 20), 2.0f * font->width("iiii", 20)) << "a proportional font";
    EXPECT_NEAR(font->width("Level 1", 40), 2.0f * font->width("Level 1", 20), 0.01f);
    EXPECT_LT(font->width("AV", 40), font->width("A", 40) + font->width("V", 40)) << "kerning pulls the pair together";
    EXPECT_GT(font->lineHeight(20), 20.0f);
    EXPECT_LT(font->lineHeight(20), 30.0f);
    EXPECT_GT(font->ascent(20), 0.0f);
    EXPECT_LT(font->ascent(20), font->lineHeight(20));
}

TEST_F(TrueTypeFontTest, MissingGlyphsAreDrawnAsTheReplacementMark) {
    EXPECT_EQ(font->drawable(U'A'), U'A');
    EXPECT_EQ(font->drawable(0xE000), replacementCharacter) << "a private-use code point has no glyph";
    // The missing glyph must also be measured as the mark, or the layout would not match what is
    // drawn.
    EXPECT_FLOAT_EQ(font->advance(0, 0xE000, 20), font->advance(0, replacementCharacter, 20));
}

TEST_F(TrueTypeFontTest, GlyphPicturesAreDistanceFieldsAroundTheOutline) {
    const auto field = font->distanceField(U'O', 40, 5);
    ASSERT_GT(field.width, 10);
    ASSERT_EQ(field.pixels.size(), static_cast<std::size_t>(field.width * field.height));
    // Values below 128 lie outside the outline and higher ones inside, so the field needs both
    // clearly low and clearly high pixels.
    EXPECT_LT(field.pixels.front(), 128) << "the corner lies outside the outline";
    const auto [low, high] = std::minmax_element(field.pixels.begin(), field.pixels.end());
    EXPECT_LT(*low, 64);
    EXPECT_GT(*high, 160);
    // y grows downwards here, so a picture that starts above the baseline has a negative offset.
    EXPECT_LT(field.yOffset, 0.0f) << "an O rises above the baseline";
    // A space has no outline, so callers must accept a field without pixels.
    EXPECT_TRUE(font->distanceField(U' ', 40, 5).pixels.empty());
}

TEST_F(TrueTypeFontTest, TheUiWrapsWithTheseWidths) {
    TrueTypeFontMetrics metrics(font);
    // The box is one unit wider than the wide pair, so that pair just fits on a line, while a wide
    // word no longer fits after the four narrow ones.
    const float wide = font->width("WWW WWW", 20);
    const auto lines =
        layoutText("iii iii iii iii WWW WWW", Rect(0, 0, wide + 1, 200), 20, TextAnchor::UpperLeft, true, metrics);
    ASSERT_EQ(lines.size(), 2u) << "narrow letters share a line that wide ones fill";
    EXPECT_EQ(lines[0].text, "iii iii iii iii");
    EXPECT_EQ(lines[1].text, "WWW WWW");
    EXPECT_FLOAT_EQ(lines[1].rect.y, metrics.lineHeight(20));
}

// These checks need no installed font, so they stay outside the fixture and its skip.
TEST(TrueTypeFontFiles, AMissingOrBrokenFileIsReported) {
    std::string error;
    EXPECT_FALSE(TrueTypeFont::load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    const auto notAFont = std::filesystem::temp_directory_path() / ("vellorin-not-a-font-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(notAFont) << "this is text, not a font";
    // Clearing the message ensures the next check sees only what the second load reports.
    error.clear();
    EXPECT_FALSE(TrueTypeFont::load(notAFont, error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    std::filesystem::remove(notAFont);
}

} // namespace
} // namespace vellorin
