// Checks a path-finder tile read from disk before the path finder sees it. The path finder trusts its tiles
// completely: counts that run past the end of the data, or an index past the end of the array it names, make it
// read and write outside the tile. A stored mesh carries a checksum, but a file crafted with a correct checksum
// gets past that; this walks the tile's whole layout instead.
#pragma once

#include <string>
#include <vector>

namespace vellorin {

// Why `tile` is not a tile the path finder can safely use; empty when every count, offset and index in it holds.
std::string navTileProblem(const std::vector<unsigned char>& tile);

} // namespace vellorin
