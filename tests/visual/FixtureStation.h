#pragma once

#include <filesystem>
#include <memory>

namespace vtl::task {
class EdgeMfgShape;
}

namespace visualtest {

// Ids of the fixture station's objects.
struct FixtureIds
{
    static constexpr unsigned robot = 100;
    static constexpr unsigned firstLink = 101;   // 101..107
    static constexpr unsigned firstLinkPart = 201; // one STL part per link
    static constexpr unsigned block = 400;       // B-rep part with one coloured face
    static constexpr unsigned blockBody = 401;
    static constexpr unsigned cloud = 500;
    static constexpr unsigned frame = 600;
    static constexpr unsigned hidden = 700;      // listed invisible
    static constexpr unsigned curve = 800;       // a wire of three edges
    static constexpr unsigned curveBody = 801;
    static constexpr unsigned point = 810;       // a single vertex at (25, 50, 75)
    static constexpr unsigned pointBody = 811;
    static constexpr unsigned edgeOperation = 900; // an edge path on the block
};

// Writes a saved station at `file` (closed afterwards): a six-axis robot with
// an orange STL box on each link, a blue B-rep block whose top face is green,
// a yellow point cloud, a frame, a magenta part listed as invisible, a curve
// part (a line, a half circle and a line), a point part, and an edge
// operation whose path runs along three top edges of the block.
void WriteFixtureStation(const std::filesystem::path& file);

// The edge path of the open fixture station, read from its document. Its
// first chain's third vector is tilted by 0.5 and twisted by 0.6 radians.
std::shared_ptr<vtl::task::EdgeMfgShape> FixtureEdgePath();

// A binary STL box of the given size with its minimum corner at the origin.
void WriteStlBox(const std::filesystem::path& file, float x, float y, float z);

} // namespace visualtest
