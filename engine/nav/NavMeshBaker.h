// Turns collected walkable and obstacle triangles into one navigation-mesh tile ready for the path finder.
#pragma once

#include <string>
#include <vector>

namespace vellorin {

class NavGeometry;

// Defaults suit soldier-sized agents in scenes up to a few hundred metres across.
struct NavBakeSettings {
    float agentRadius = 0.5f;          // m; the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;          // m; clearance needed overhead
    float agentMaxClimb = 0.4f;        // m; kerbs and steps walked up without a ramp
    float agentMaxSlope = 45.0f;       // degrees; steeper ground is not walkable
    float cellSize = 0.3f;             // m; raised when the ground would need more than maxGridCells a side
    float cellHeight = 0.2f;           // m
    int maxGridCells = 1024;           // per side; bounds the bake's memory and time
    int regionMinSize = 8;             // cells a side; smaller islands are dropped
    int regionMergeSize = 20;          // cells a side; smaller regions merge into neighbours
    float edgeMaxLength = 12.0f;       // m
    float edgeMaxError = 1.3f;         // cells
    float detailSampleDistance = 6.0f; // cells
    float detailSampleMaxError = 1.0f; // cell heights
};

struct NavBakeResult {
    std::vector<unsigned char> data; // one navigation tile; empty when the bake failed
    std::string error;               // why it failed
    int polygons = 0;
    float cellSize = 0.0f;           // the cell size used
};

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

} // namespace vellorin
