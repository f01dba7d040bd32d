// An RGBA8 picture in memory, loaded from PNG (stb_image) or made in code. Pixel (0, 0) is the
// bottom-left corner, so rows run upwards like the texture coordinate v; files are flipped on the way
// in and out. The revision counts changes so a GPU backend knows when to upload again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec4.hpp>

namespace vellorin {

class Texture2D {
public:
    // Largest side accepted from a file or from content; a bigger picture is a mistake, not art.
    static constexpr int maxSide = 8192;

    Texture2D(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});

    // Null with `error` set ("cannot read texture file '<path>': <reason>") when the file is
    // missing, unreadable or not an image.
    static std::shared_ptr<Texture2D> loadPng(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<Texture2D> decodePng(const std::uint8_t* bytes, std::size_t size, std::string& error);
    bool savePng(const std::filesystem::path& file, std::string& error) const;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; } // width * height * 4, bottom row first
    std::uint64_t revision() const { return revision_; }

    // Reads outside the picture are clamped onto its edge; writes outside it are dropped.
    glm::u8vec4 getPixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 rgba);
    glm::vec4 getPixelColor(int x, int y) const; // 0..1 per channel
    void setPixelColor(int x, int y, const glm::vec4& rgba);

private:
    std::size_t offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

glm::u8vec4 toRgba8(const glm::vec4& color);

} // namespace vellorin
