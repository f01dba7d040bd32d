// Texture pixels and PNG reading and writing through the system stb library.
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace vellorin {
namespace {

// Exchanges rows in place from both ends towards the middle, on tightly packed rows of width * 4
// bytes. Stopping at half the height keeps a pair from being swapped back: with height 5, rows 0
// and 4 and then 1 and 3 change places, and row 2 stays.
void flipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
}

// The lower bound of 1 gives a texture at least one pixel, which the clamping in offset() needs to
// have a valid last column and row.
int clampSide(int side) { return std::clamp(side, 1, Texture2D::maxSide); }

} // namespace

glm::u8vec4 toRgba8(const glm::vec4& color) {
    auto channel = [](float c) {
        // A NaN would pass through std::clamp unchanged and has no defined rounding, so it becomes
        // 0. Infinities also become 0, not 1.
        if (!std::isfinite(c)) c = 0.0f;
        // Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and is stored as 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// The sides are declared before the pixels and so are initialised first; the buffer is sized from
// the clamped sides, not from the arguments.
Texture2D::Texture2D(int width, int height, glm::u8vec4 fill)
    : width_(clampSide(width)), height_(clampSide(height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill, 4);
}

std::shared_ptr<Texture2D> Texture2D::decodePng(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    // stb takes the length as an int, so a larger size has to be refused before the casts below.
    if (size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = size == 0 ? "empty file" : "file too large";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so that a picture with too long a side is refused before memory for
    // its pixels is taken.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return nullptr;
    }
    if (w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                std::to_string(maxSide) + " on a side";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    // Both sides have passed the maxSide check, so the constructor did not shrink them and the
    // buffer has exactly the size of the decoded data.
    std::memcpy(texture->pixels_.data(), data, texture->pixels_.size());
    stbi_image_free(data);
    flipRows(texture->pixels_, w, h);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::loadPng(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string reason = in ? "" : "cannot open the file";
    std::shared_ptr<Texture2D> texture = in ? decodePng(bytes.data(), bytes.size(), reason) : nullptr;
    // The reason is collected in a local first, so that the path can be put in front of it.
    if (!texture) {
        error = "cannot read texture file '" + file.string() + "': " + reason;
        return nullptr;
    }
    texture->name = file.stem().string();
    return texture;
}

bool Texture2D::savePng(const std::filesystem::path& file, std::string& error) const {
    // stb writes the top row first, so a copy is flipped and the texture itself stays as it is.
    std::vector<std::uint8_t> topFirst = pixels_;
    flipRows(topFirst, width_, height_);
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, topFirst.data(), width_ * 4)) {
        error = "cannot write texture file '" + file.string() + "'";
        return false;
    }
    return true;
}

// Clamps to the nearest edge pixel, then gives its first byte. In a 4 x 2 picture, (5, -1) becomes
// (3, 0), which is byte 12.
std::size_t Texture2D::offset(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

glm::u8vec4 Texture2D::getPixel(int x, int y) const {
    const std::uint8_t* p = &pixels_[offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::setPixel(int x, int y, glm::u8vec4 rgba) {
    // This test must come before offset(), which would turn an outside position into an edge pixel
    // and overwrite it. A dropped write also leaves the revision alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::memcpy(&pixels_[offset(x, y)], &rgba, 4);
    ++revision_;
}

glm::vec4 Texture2D::getPixelColor(int x, int y) const { return glm::vec4(getPixel(x, y)) / 255.0f; }

void Texture2D::setPixelColor(int x, int y, const glm::vec4& rgba) { setPixel(x, y, toRgba8(rgba)); }

} // namespace vellorin
