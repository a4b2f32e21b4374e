#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace vtl::station {

// Trimmed, offset, extruded and revolved geometry names its basis inline, and
// OpenCASCADE's reader follows each basis by recursion: a file may chain at
// most this many.
inline constexpr int ShapeFileMaxNesting = 64;

// OpenCASCADE composes a location of many parts by recursion over the parts,
// once per part: a location may have at most this many.
inline constexpr int ShapeFileMaxLocationParts = 256;

// A shape holds its sub-shapes by reference, and OpenCASCADE frees and walks
// them by recursion: they may nest at most this deep.
inline constexpr int ShapeFileMaxShapeNesting = 1000;

// A shape may repeat its parts (the same part placed twice), and a file of a
// few kilobytes can repeat them so that a walk over it never ends: a walk
// over the shape a file holds may meet at most this many shapes.
inline constexpr std::uint64_t ShapeFileMaxShapeParts = 1'000'000'000;

// The faces such a walk meets, every repetition counted, at most: ten times
// more than the largest single parts hold. OpenCASCADE's walks over the faces
// (maps, bounding boxes, the mesher) cost time and memory for each of them,
// and a body of a few kilobytes could otherwise ask for minutes and gigabytes.
inline constexpr std::uint64_t ShapeFileMaxFaceOccurrences = 10'000'000;

struct ShapeFileVerdict
{
    bool sound = true;
    // For the user: what the file asks for that it cannot hold.
    std::string reason;
    // The byte the walk stopped at: where the fault is, or on a sound file
    // where OpenCASCADE's reader stops.
    std::size_t offset = 0;
};

// Walks a body's shape file in OpenCASCADE's binary form (versions 1 to 4),
// section by section as BinTools::Read of OpenCASCADE 7.6 reads it, building
// nothing. The file comes from a user's archive or library, and the reader
// allocates whatever a count in it asks for before it sees the file is short;
// a file this walk finds sound asks for no more memory than a small multiple
// of its own size, never nests deeper than the limits above and is complete.
// Reads from the stream's position and puts the position back.
ShapeFileVerdict checkShapeFile(std::istream& stream);

// Refuses an unsound shape file before OpenCASCADE reads it: throws
// std::runtime_error "<damaged>: <reason>, <consequence>", and logs where the
// walk stopped.
void requireSoundShapeFile(std::istream& stream, const std::string& damaged, const std::string& consequence);

} // namespace vtl::station
