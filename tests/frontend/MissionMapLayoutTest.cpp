// The mission map's layout on the game's own scene at the window shapes a player may have: the current
// mission's marker lies wholly on screen and under no panel or button, on the idle map and once tapped, and
// the briefing panel never reaches into the screen's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "FrontendFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "frontend/MissionActivator.h"

namespace vellorin::testing {
namespace {

// Checks the map's layout for each pairing of four window shapes with missions 1 to 9, 36 in all.
// The window size is set before open() clears the earlier missions and loads the scene, so the map
// is laid out for that shape from its first frame. The marker's box is projected from the world
// and flipped to a top-left origin, which lets it be compared directly with the rectangles of the
// interface.
struct Shape {
    const char* name;
    int width, height;
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x 100 and one starting there are apart.
bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << '(' << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ')';
    return out.str();
}

class MissionMapLayoutTest : public FrontendWorld, public ::testing::WithParamInterface<std::tuple<Shape, int>> {
protected:
    // The test's parameter is already set when the fixture is constructed, so shape() can be used
    // here.
    MissionMapLayoutTest() {
        world.screen().width = shape().width;
        world.screen().height = shape().height;
    }
    const Shape& shape() const { return std::get<0>(GetParam()); }
    int current() const { return std::get<1>(GetParam()); }

    // Clearing everything before the wanted mission makes it the current one: for mission 4 that
    // is 1, 2 and 3, for mission 1 nothing. It has to happen before the map loads.
    void open() {
        for (int n = 1; n < current(); ++n) clear({n});
        scenes.loadNow("MissionSelection");
        step();
    }
    GameObject& currentPlace() {
        auto* activator = world.findObjectOfType<MissionActivator>();
        if (!activator) throw std::runtime_error("no MissionActivator");
        // Missions count from 1 and places from 0. The call to at() throws if the scene has too
        // few places.
        return *activator->currentPlaces.at(static_cast<std::size_t>(current() - 1));
    }
    // The screen rectangle (origin top left) around the tappable box of a place, as the camera shows it now.
    Rect markerRect(GameObject& place) {
        const auto* box = place.getComponent<BoxCollider>();
        if (!box) throw std::runtime_error(place.name() + " has no collider");
        const glm::vec3 centre = place.transform().position() + box->center, half = box->size * 0.5f;
        // The bounds start inside out, so the first corner replaces both.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the number picks a side on one axis: corner 5, binary 101, is right, low
            // and far along z. All eight are projected because the view decides which ones end up
            // outermost.
            const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
            glm::vec2 p = onScreen(centre + sign * half);
            // onScreen measures y from the bottom edge. In a window 720 high, 700 becomes 20 from
            // the top.
            p.y = static_cast<float>(shape().height) - p.y;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    void expectOnScreen(const Rect& marker) {
        const Rect screen(0, 0, static_cast<float>(shape().width), static_cast<float>(shape().height));
        // Touching the edge of the window still counts as on screen.
        EXPECT_TRUE(marker.xMin() >= screen.xMin() && marker.yMin() >= screen.yMin() &&
                    marker.xMax() <= screen.xMax() && marker.yMax() <= screen.yMax())
            << "the marker " << describe(marker) << " leaves the screen";
    }
    // Every drawn element of the map's canvas that the marker's rectangle meets, by name.
    std::vector<std::string> covering(const Rect& marker) {
        std::vector<std::string> found;
        collectCovering(object("MapCanvas"), marker, found);
        return found;
    }
    void collectCovering(const GameObject& element, const Rect& marker, std::vector<std::string>& found) {
        // An inactive element hides everything beneath it, so the walk stops here. A disabled
        // graphic is only left out itself, and its children are still visited.
        if (!element.activeInHierarchy()) return;
        const Graphic* graphic = element.getComponent<Graphic>();
        if (graphic && graphic->enabled())
            if (const auto rect = UiSystem::of(world).guiRect(element); rect && overlap(*rect, marker))
                found.push_back(element.name() + " " + describe(*rect));
        for (const Transform* child : element.transform().children())
            collectCovering(child->gameObject(), marker, found);
    }
};

TEST_P(MissionMapLayoutTest, TheCurrentMissionIsOnScreenAndUncoveredBeforeAndAfterItIsTapped) {
    open();
    GameObject& place = currentPlace();
    ASSERT_TRUE(place.activeInHierarchy());
    const Rect idle = markerRect(place);
    expectOnScreen(idle);
    EXPECT_EQ(covering(idle), std::vector<std::string>{}) << "the idle map covers the current mission";

    // Turns the centre back to a bottom-left origin for the input script: (640, 200) in a window
    // 720 high is tapped at (640, 520). Tapping a point instead of a name shows that the marker
    // can be hit where it is drawn.
    play("at 0 tap " + at(idle.center() * glm::vec2(1, -1) + glm::vec2(0, static_cast<float>(shape().height))));
    ASSERT_TRUE(shown("BriefingPanel")) << "the tap on the marker's centre opened no briefing";
    run(3.0f);
    // Measured again after three seconds, because the tap may have moved the view and the first
    // rectangle would be out of date.
    const Rect focused = markerRect(place);
    expectOnScreen(focused);
    const Rect panel = *UiSystem::of(world).guiRect(object("BriefingPanel"));
    EXPECT_FALSE(overlap(panel, focused)) << "the briefing " << describe(panel) << " covers the marker "
                                          << describe(focused);
}

TEST_P(MissionMapLayoutTest, TheBriefingPanelStaysBelowTheTitle) {
    open();
    play("at 0 tap \"" + currentPlace().name() + "\"");
    ASSERT_TRUE(shown("BriefingPanel"));
    const Rect title = *UiSystem::of(world).guiRect(object("MapHeader"));
    const Rect panel = *UiSystem::of(world).guiRect(object("BriefingPanel"));
    // y grows downwards here, so the panel's top must be at or below the title's bottom; touching
    // is allowed.
    EXPECT_GE(panel.yMin(), title.yMax()) << "panel " << describe(panel) << ", title " << describe(title);
}

// The shapes run from 4:3 (1024x768) to 20:9 (2400x1080). The smallest has the same 16:9 ratio as
// the first at three quarters of its size, which separates effects of size from those of ratio.
constexpr std::array shapes{Shape{"Wide1280x720", 1280, 720}, Shape{"Square1024x768", 1024, 768},
                            Shape{"Phone2400x1080", 2400, 1080}, Shape{"Small960x540", 960, 540}};

// Range leaves out its end, so the missions stop at 9.
INSTANTIATE_TEST_SUITE_P(Shapes, MissionMapLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(shapes), ::testing::Range(1, 10)),
                         [](const auto& test) {
                             // Gives names such as Small960x540_Mission9. They must be unique and
                             // hold only letters, digits and underscores, which also binds the
                             // names of the shapes.
                             return std::string(std::get<0>(test.param).name) + "_Mission" +
                                    std::to_string(std::get<1>(test.param));
                         });

} // namespace
} // namespace vellorin::testing
