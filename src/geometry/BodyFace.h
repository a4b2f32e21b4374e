#pragma once

#include <cstdint>

namespace vtl::geometry {

// One face of a body: the body's object id and the face's number in the
// body's face map (counted from 1, so 0 names no face).
struct BodyFace
{
    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;

    constexpr BodyFace() = default;
    constexpr BodyFace(std::uint32_t body, std::uint32_t face)
        : bodyId(body)
        , faceIndex(face)
    {
    }

    constexpr bool isValid() const { return bodyId != 0 && faceIndex != 0; }
    constexpr bool operator==(const BodyFace&) const = default;
};

// One edge of one face of a body; reversed when the edge is used against its
// own direction.
struct BodyEdge
{
    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;
    std::uint32_t edgeIndex = 0;
    bool reversed = false;

    constexpr BodyEdge() = default;
    constexpr BodyEdge(std::uint32_t body, std::uint32_t face, std::uint32_t edge, bool isReversed)
        : bodyId(body)
        , faceIndex(face)
        , edgeIndex(edge)
        , reversed(isReversed)
    {
    }

    constexpr bool isValid() const { return bodyId != 0; }
    constexpr bool operator==(const BodyEdge&) const = default;
};

} // namespace vtl::geometry
