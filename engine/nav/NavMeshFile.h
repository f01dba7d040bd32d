// A baked navigation mesh stored beside its scene ("<scene>.navmesh"), so loading a scene need not bake again.
// The file is a checked header followed by one path-finder tile:
//   8 bytes  "VLNAVMSH"
//   u32      format version
//   u32      header size in bytes
//   u64      hash of the geometry and bake settings the tile was baked from
//   u64      tile size in bytes
//   u64      checksum of the tile bytes
//   ...      the tile
// Numbers are little-endian. Anything that does not match is refused with the reason; nothing is guessed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vellorin {

struct StoredNavMesh {
    std::uint64_t geometryHash = 0;
    std::vector<unsigned char> tile;
};

struct NavMeshFileRead {
    std::optional<StoredNavMesh> mesh; // empty when the file is missing or refused
    bool missing = false;              // there is no such file
    std::string error;                 // why a file that exists was refused
};

class NavMeshFile {
public:
    static constexpr std::uint32_t version = 1;

    static NavMeshFileRead read(const std::filesystem::path& file);
    // Written beside the target and renamed over it, so a failed write never leaves half a mesh; throws
    // std::runtime_error naming the file when it cannot be written.
    static void write(const std::filesystem::path& file, const StoredNavMesh& mesh);
    // The checksum of the tile bytes.
    static std::uint64_t checksum(const std::vector<unsigned char>& bytes);
};

} // namespace vellorin
