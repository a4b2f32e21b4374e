#pragma once

#include <filesystem>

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
};

// Writes a saved station at `file` (closed afterwards): a six-axis robot with
// an orange STL box on each link, a blue B-rep block whose top face is green,
// a yellow point cloud, a frame, a magenta part listed as invisible, a curve
// part (a line, a half circle and a line) and a point part.
void WriteFixtureStation(const std::filesystem::path& file);

// A binary STL box of the given size with its minimum corner at the origin.
void WriteStlBox(const std::filesystem::path& file, float x, float y, float z);

} // namespace visualtest
