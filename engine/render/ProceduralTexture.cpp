// Generators for the procedural pictures and the reader of their JSON descriptions.
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace vellorin {
namespace {

// Computes pictures pixel by pixel from a colour function, and builds them from JSON as well.
// makeProceduralTexture reads the size, then the keys of the named kind through Reader, and calls
// the matching generator. Reader and its caller share one error string: bad keys yield fallback
// values so reading can go on, and at the end a non-empty error discards the picture.
std::shared_ptr<Texture2D> fill(int width, int height, const std::function<glm::vec4(int, int)>& colorAt) {
    auto texture = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x) texture->setPixel(x, y, toRgba8(colorAt(x, y)));
    return texture;
}

// Both ends are reached exactly: of 5 pixels, number 2 gives 0.5 and number 4 gives 1. A single
// pixel gives 0 instead of dividing by zero.
float fraction(int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f; }

// Readers that note the first bad key and keep going with a default, so one message says what is wrong.
struct Reader {
    // Both members are references, so a Reader must not outlive the description and the error
    // string it was given.
    const nlohmann::json& object;
    std::string& error;

    void bad(const std::string& key, const std::string& expected) {
        if (error.empty()) error = "\"" + key + "\" must be " + expected;
    }
    int integer(const std::string& key, int fallback, int lo, int hi) {
        // A missing key is not an error here, unlike in oneColor, twoColors, holes and size. The
        // check also has to come before the lookup, since a const JSON object cannot be indexed by
        // an absent key.
        if (!object.contains(key)) return fallback;
        const nlohmann::json& v = object[key];
        // The value is compared as long long, so a number too big for int is refused before the
        // narrowing below.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
            bad(key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return fallback;
        }
        return v.get<int>();
    }
    float number(const std::string& key, float fallback) {
        if (!object.contains(key)) return fallback;
        if (!object[key].is_number()) return bad(key, "a number"), fallback;
        return object[key].get<float>();
    }
    static bool color(const nlohmann::json& v, glm::vec4& out) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
        // All the parts are checked before out is written, so a refused colour leaves the caller's
        // default as it was.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i].is_number()) return false;
        // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    glm::vec4 oneColor(const std::string& key) {
        glm::vec4 c{1.0f};
        if (!object.contains(key) || !color(object[key], c)) bad(key, "a colour [r, g, b] or [r, g, b, a]");
        return c;
    }
    std::pair<glm::vec4, glm::vec4> twoColors() {
        glm::vec4 a{1.0f}, b{0.0f, 0.0f, 0.0f, 1.0f};
        const auto it = object.find("colors");
        // The order matters: the array type and length are settled before elements 0 and 1 are
        // touched.
        if (it == object.end() || !it->is_array() || it->size() != 2 || !color((*it)[0], a) || !color((*it)[1], b))
            bad("colors", "a list of two colours");
        return {a, b};
    }
    std::vector<Hole> holes() {
        std::vector<Hole> out;
        const auto it = object.find("holes");
        const auto isHole = [](const nlohmann::json& h) {
            return h.is_array() && h.size() == 3 && h[0].is_number() && h[1].is_number() && h[2].is_number();
        };
        // One malformed circle rejects the whole list, while an empty list passes and simply means
        // no holes.
        if (it == object.end() || !it->is_array() || !std::all_of(it->begin(), it->end(), isHole)) {
            bad("holes", "a list of circles [x, y, radius] in pixels");
            return out;
        }
        for (const nlohmann::json& h : *it) out.push_back({{h[0].get<float>(), h[1].get<float>()}, h[2].get<float>()});
        return out;
    }
    std::pair<int, int> size() {
        const auto it = object.find("size");
        if (it == object.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer() || (*it)[0].get<long long>() < 1 || (*it)[1].get<long long>() < 1 ||
            (*it)[0].get<long long>() > Texture2D::maxSide || (*it)[1].get<long long>() > Texture2D::maxSide) {
            bad("size", "[width, height] in whole pixels from 1 to " + std::to_string(Texture2D::maxSide));
            // The smallest valid size keeps the generator's work trivial, as the picture will be
            // thrown away anyway.
            return {1, 1};
        }
        return {(*it)[0].get<int>(), (*it)[1].get<int>()};
    }
};

} // namespace

std::shared_ptr<Texture2D> solidTexture(int width, int height, const glm::vec4& color) {
    return std::make_shared<Texture2D>(width, height, toRgba8(color));
}

std::shared_ptr<Texture2D> checkerTexture(int width, int height, int cell, const glm::vec4& a, const glm::vec4& b) {
    // A cell below 1 would divide by zero in the next line.
    cell = std::max(cell, 1);
    // Squares alternate by the parity of column plus row. With cell 8, pixel (9, 3) is 1 + 0, odd,
    // and takes b; pixel (9, 10) is 1 + 1, even, and takes a.
    return fill(width, height, [&](int x, int y) { return (x / cell + y / cell) % 2 == 0 ? a : b; });
}

std::shared_ptr<Texture2D> noiseTexture(int width, int height, const NoiseParams& noise, const glm::vec4& low,
                                        const glm::vec4& high) {
    return fill(width, height, [&](int x, int y) {
        // Samples are taken at pixel centres of the unit square, so a picture 4 wide samples at
        // 0.125, 0.375, 0.625 and 0.875. The same noise at another size therefore shows the same
        // pattern, finer or coarser.
        const float t = fractalNoise((static_cast<float>(x) + 0.5f) / static_cast<float>(std::max(width, 1)),
                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(height, 1)), noise);
        return glm::mix(low, high, t);
    });
}

std::shared_ptr<Texture2D> gradientTexture(int width, int height, const glm::vec4& from, const glm::vec4& to,
                                           bool vertical) {
    return fill(width, height, [&](int x, int y) {
        return glm::mix(from, to, vertical ? fraction(y, height) : fraction(x, width));
    });
}

std::shared_ptr<Texture2D> holesTexture(int width, int height, const glm::vec4& color, const std::vector<Hole>& holes,
                                        float feather) {
    // The lower limit avoids dividing by zero and keeps at least half a pixel of soft edge.
    const float soft = std::max(feather, 0.5f);
    return fill(width, height, [&](int x, int y) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float open = 0.0f;
        // The widest opening wins, so overlapping holes do not add up. With radius 10 and feather
        // 2, a pixel is fully open up to distance 8, half open at 9 and closed from 10, so the
        // feather lies inside the radius.
        for (const Hole& h : holes)
            open = std::max(open, glm::clamp((h.radius - glm::distance(p, h.centre)) / soft, 0.0f, 1.0f));
        // Only alpha changes; the colour stays in the holes, so the soft edge does not blend
        // towards another colour.
        return glm::vec4(glm::vec3(color), color.a * (1.0f - open));
    });
}

std::shared_ptr<Texture2D> makeProceduralTexture(const nlohmann::json& description, std::string& error) {
    // A message left from an earlier call would silence Reader::bad and make the final check
    // reject a good picture.
    error.clear();
    if (!description.is_object() || !description.contains("kind") || !description["kind"].is_string()) {
        error = "a procedural texture needs \"kind\": \"solid\", \"checker\", \"noise\", \"gradient\" or \"holes\"";
        return nullptr;
    }
    Reader read{description, error};
    const std::string kind = description["kind"].get<std::string>();
    // Size is read before the keys of the kind, so it is the one reported when both are wrong.
    const auto [width, height] = read.size();
    std::shared_ptr<Texture2D> texture;
    if (kind == "solid") {
        texture = solidTexture(width, height, read.oneColor("color"));
    } else if (kind == "checker") {
        const auto [a, b] = read.twoColors();
        texture = checkerTexture(width, height, read.integer("cell", 8, 1, Texture2D::maxSide), a, b);
    } else if (kind == "noise") {
        const auto [low, high] = read.twoColors();
        NoiseParams noise;
        // The range stops at the largest signed 32-bit value, so the seed passes through int and
        // the cast without change.
        noise.seed = static_cast<std::uint32_t>(read.integer("seed", 1, 0, INT32_MAX));
        noise.frequency = read.number("frequency", noise.frequency);
        // Defaults come from NoiseParams itself, so changing them there also changes what scenes
        // get for omitted keys.
        noise.octaves = read.integer("octaves", noise.octaves, 1, 12);
        noise.persistence = read.number("persistence", noise.persistence);
        texture = noiseTexture(width, height, noise, low, high);
    } else if (kind == "gradient") {
        const auto [from, to] = read.twoColors();
        const auto it = description.find("direction");
        // An absent direction means vertical, which blends from the first row to the last.
        const std::string direction = it == description.end() ? "vertical" : it->is_string() ? it->get<std::string>() : "";
        if (direction != "vertical" && direction != "horizontal") read.bad("direction", "\"vertical\" or \"horizontal\"");
        texture = gradientTexture(width, height, from, to, direction == "vertical");
    } else if (kind == "holes") {
        texture = holesTexture(width, height, read.oneColor("color"), read.holes(), read.number("feather", 1.0f));
    } else {
        // Set directly and not through bad, so an unknown kind replaces a complaint about the
        // size.
        error = "unknown procedural texture kind \"" + kind + "\" (solid, checker, noise, gradient or holes)";
    }
    // A texture may exist here although a key was bad, built from fallback values; it is dropped
    // so the caller gets either a picture or a message.
    return error.empty() ? texture : nullptr;
}

} // namespace vellorin
