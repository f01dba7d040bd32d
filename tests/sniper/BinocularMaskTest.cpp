// What the binocular intro draws, on the shipped intro template at the window shapes a player may have:
// nothing solid lies across the middle of the view (only the eyepiece picture, whose lenses are clear there,
// and the thin reticle), the lenses keep their shape, and the typed briefing's first line stays put as lines
// are added below it.
#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sniper/BulletCamFixture.h"
#include "sniper/EyepieceMask.h"

namespace vellorin::bulletcam_test {
namespace {

struct Shape {
    const char* name;
    int width, height;
};

// The picture is 2:1. Wide (1.78), FourByThree (1.33) and FiveByFour (1.25) are narrower than that
// and Phone (2.22) is wider, so the fit is tried both by width and by height.
constexpr Shape shapes[] = {
    {"Wide", 1280, 720}, {"FourByThree", 1024, 768}, {"Phone", 2400, 1080}, {"FiveByFour", 1280, 1024}};

// Builds the picture from the content file so that the test can read its pixels. A description
// that cannot be built records the error and returns null, which the caller must check; a missing
// or malformed file throws from the parser instead.
std::shared_ptr<Texture2D> eyepiecePicture() {
    std::ifstream file(VELLORIN_CONTENT_DIR "/textures/hud/binoculars.json");
    std::string error;
    auto picture = makeProceduralTexture(nlohmann::json::parse(file), error);
    if (!picture) ADD_FAILURE() << error;
    return picture;
}

class BinocularMaskTest : public BulletCamFixture {
protected:
    // Resizes the screen and lays the canvases out at once, without stepping a frame, so one
    // loaded scene serves every shape. The skip button and its label are dropped because they are
    // not part of the view being judged.
    DrawList introDrawn(const Shape& shape) {
        world.screen().width = shape.width;
        world.screen().height = shape.height;
        DrawList mine;
        for (DrawCommand& c : UiSystem::of(world).layoutCanvasesNow())
            if (c.source != "SkipButton" && c.source != "SkipLabel") mine.push_back(std::move(c));
        return mine;
    }
};

TEST_F(BinocularMaskTest, TheMiddleOfTheViewIsClearAtEveryWindowShape) {
    load("Intro");
    step();
    const auto picture = eyepiecePicture();
    ASSERT_TRUE(picture);
    for (const Shape& shape : shapes) {
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        const DrawList drawn = introDrawn(shape);
        ASSERT_FALSE(drawn.empty()) << shape.name;
        // The subject's place: a band around the centre, a fifth of the view either way.
        for (float fx = 0.3f; fx <= 0.701f; fx += 0.05f)
            for (float fy = 0.35f; fy <= 0.651f; fy += 0.05f) {
                // Nine steps across and seven down; the extra 0.001 in the loop limits keeps
                // rounding in the repeated additions from losing the last step. On Wide the first
                // point is (384, 252).
                const glm::vec2 p(fx * w, fy * h);
                for (const DrawCommand& c : drawn) {
                    // Only quads that lie over the point and are at least half opaque can block
                    // the view.
                    if (c.kind != DrawCommand::Kind::Quad || !c.rect.Contains(p) || c.color.a < 0.5f) continue;
                    if (c.texture.empty()) {
                        // On Wide this allows 7.2 pixels, a hundredth of the shorter side. One
                        // thin dimension is enough, since a reticle line may run the whole length
                        // of the view.
                        const float thin = 0.01f * std::min(w, h); // a reticle line, not a bar
                        EXPECT_TRUE(c.rect.width <= thin || c.rect.height <= thin)
                            << shape.name << ": " << c.source << " covers the view at " << fx << ", " << fy;
                        continue;
                    }
                    ASSERT_EQ(c.texture, "hud/binoculars") << c.source;
                    // Turns the screen point into a fraction of the picture's rectangle. On Wide a
                    // centred fit is 1280 by 640 starting at y = 40, so (384, 252) gives u = 0.3
                    // and v = 212 / 640 = 0.33.
                    const float u = (p.x - c.rect.x) / c.rect.width, v = (p.y - c.rect.y) / c.rect.height;
                    const int px = static_cast<int>(u * static_cast<float>(picture->width()));
                    // Flipped because v runs down from the top of the rectangle while the
                    // picture's rows are counted from the bottom: v = 0.33 reads the row 0.67 of
                    // the way up.
                    const int py = static_cast<int>((1.0f - v) * static_cast<float>(picture->height()));
                    EXPECT_LT(picture->getPixel(px, py).a, 16)
                        << shape.name << ": the eyepiece is dark at " << fx << ", " << fy;
                }
            }
        for (const DrawCommand& c : drawn) {
            if (c.texture != "hud/binoculars") continue;
            EXPECT_NEAR(c.rect.width / c.rect.height, 2.0f, 0.01f) << shape.name << ": the lenses are stretched";
        }
    }
}

TEST_F(BinocularMaskTest, TheMaskCoversTheWholeScreenAroundThePicture) {
    for (const Shape& shape : shapes) {
        const Rect area(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
        const Rect lens = EyepieceMask::fitted(area, 2.0f);
        EXPECT_NEAR(lens.width / lens.height, 2.0f, 1e-4f) << shape.name;
        // Compared exactly, so the side that limits the fit must be the area's own value, not one
        // recomputed through the ratio.
        EXPECT_TRUE(lens.width == area.width || lens.height == area.height) << shape.name << ": as large as fits";
        EXPECT_NEAR(lens.center().x, area.center().x, 1e-3f) << shape.name;
        EXPECT_NEAR(lens.center().y, area.center().y, 1e-3f) << shape.name;
    }
    load("Intro");
    step();
    // Phone, the one shape wider than the picture, so the bands stand left and right of it.
    const DrawList drawn = introDrawn(shapes[2]);
    float covered = 0;
    for (const DrawCommand& c : drawn)
        if (c.source == "EyepieceMask") covered += c.rect.width * c.rect.height;
    // The picture takes 2160 by 1080 and two bands of 120 by 1080 fill the rest: 2,332,800 +
    // 259,200 = 2,592,000. A gap would lower the sum and an overlap raise it.
    EXPECT_NEAR(covered, 2400.0f * 1080.0f, 1.0f) << "the picture and the bands beside it tile the screen";
}

TEST_F(BinocularMaskTest, TheBriefingsFirstLineStaysWhereItIsAsLinesAreAdded) {
    load("Intro");
    step();
    Text& briefing = *anyObject("BriefingText")->getComponent<Text>();
    // Lays the canvases out again on each call and takes the first text command of the briefing.
    // No frame runs between setting the text and measuring it, so nothing that types per frame can
    // overwrite it.
    const auto firstLineTop = [&] {
        for (const DrawCommand& c : introDrawn(shapes[0]))
            if (c.kind == DrawCommand::Kind::Text && c.source == "BriefingText") return c.rect.y;
        ADD_FAILURE() << "no briefing line drawn";
        return -1.0f;
    };
    briefing.text = "Officer, you are going";
    const float oneLine = firstLineTop();
    briefing.text = "Officer, you are going to approach the area from the north. In this mission north side "
                    "security post of the enemy camp has to be cleared for an easy security breach.";
    EXPECT_FLOAT_EQ(firstLineTop(), oneLine);
}

} // namespace
} // namespace vellorin::bulletcam_test
