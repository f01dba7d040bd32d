// Reads and writes stored navigation meshes, checking every header field before the tile is trusted.
#include "engine/nav/NavMeshFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vellorin {

namespace {

constexpr std::array<char, 8> kMagic{'V', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8;
// A scene's tile is a few megabytes at most; a size beyond this is a damaged header, not a mesh.
constexpr std::uint64_t kMaxTileSize = 256ull << 20;

void put(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t get(const std::vector<unsigned char>& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

NavMeshFileRead refuse(std::string why) {
    NavMeshFileRead r;
    r.error = std::move(why);
    return r;
}

} // namespace

std::uint64_t NavMeshFile::checksum(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

NavMeshFileRead NavMeshFile::read(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        NavMeshFileRead r;
        r.missing = true;
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("it cannot be opened");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return refuse("it is not a navigation mesh file");
    const auto fileVersion = static_cast<std::uint32_t>(get(bytes, 8, 4));
    if (fileVersion != version)
        return refuse("it is format version " + std::to_string(fileVersion) + ", this build reads version " +
                      std::to_string(version));
    if (get(bytes, 12, 4) != kHeaderSize) return refuse("its header size is wrong");
    const std::uint64_t tileSize = get(bytes, 24, 8);
    if (tileSize == 0 || tileSize > kMaxTileSize || bytes.size() != kHeaderSize + tileSize)
        return refuse("it holds " + std::to_string(bytes.size() - kHeaderSize) + " bytes of mesh where its header says " +
                      std::to_string(tileSize));
    StoredNavMesh mesh;
    mesh.geometryHash = get(bytes, 16, 8);
    mesh.tile.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize), bytes.end());
    if (checksum(mesh.tile) != get(bytes, 32, 8)) return refuse("its mesh bytes do not match their checksum (damaged)");
    NavMeshFileRead r;
    r.mesh = std::move(mesh);
    return r;
}

void NavMeshFile::write(const std::filesystem::path& file, const StoredNavMesh& mesh) {
    std::vector<unsigned char> bytes(kMagic.begin(), kMagic.end());
    put(bytes, version, 4);
    put(bytes, kHeaderSize, 4);
    put(bytes, mesh.geometryHash, 8);
    put(bytes, mesh.tile.size(), 8);
    put(bytes, checksum(mesh.tile), 8);
    bytes.insert(bytes.end(), mesh.tile.begin(), mesh.tile.end());
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(file.string() + ": the navigation mesh could not be written");
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw std::runtime_error(file.string() + ": the navigation mesh could not be written");
    }
}

} // namespace vellorin
