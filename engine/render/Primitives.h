// Meshes built in code, so scenes need no model files. Sizes follow the usual unit primitives:
//   box       1 x 1 x 1, centred
//   sphere    radius 0.5
//   capsule   radius 0.5, 2 tall along Y
//   cylinder  radius 0.5, 2 tall along Y, capped
//   bullet    radius 0.5, from a flat base at Y -1 to a pointed ogive nose at Y +1
//   plane     10 x 10 on XZ facing +Y, 10 x 10 cells
//   quad      1 x 1 on XY facing -Z (towards a camera that looks along +Z)
// Content names them "primitive:box", "primitive:sphere" and so on (MeshLibrary).
#pragma once

#include <vector>

#include "engine/render/Mesh.h"

namespace vellorin {

Mesh makeBox();
Mesh makeSphere(int rings = 16, int segments = 24);
Mesh makeCapsule(int rings = 16, int segments = 24);
Mesh makeCylinder(int segments = 24);
Mesh makeBullet(int rings = 12, int segments = 16);
Mesh makePlane(int cells = 10);
Mesh makeQuad();

// A height-field grid of `columns` x `rows` samples (both >= 2) spread over `sizeX` x `sizeZ` from the
// local origin; heights[row * columns + column] is the local height, rows running along +Z.
// Each cell is split along its diagonal from (column, row) to (column + 1, row + 1).
Mesh makeHeightGrid(const std::vector<float>& heights, int columns, int rows, float sizeX, float sizeZ);

} // namespace vellorin
