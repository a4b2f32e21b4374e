#pragma once

#include "geodesic/ExtendedPoint.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace geodesic {

// A geodesic cut as the generator makes it: its points in curve order, a
// value that every rebuild carries unchanged, and three flags. Held by
// std::shared_ptr, shared by the ordering records and the caller's list.
class ExtendedPolyLine
{
public:
    using Points = std::vector<ExtendedPoint>;

    ExtendedPolyLine() = default;
    ExtendedPolyLine(std::uint64_t userValue_, bool holdsSkippedPoints_, bool reversed_, bool startLink_)
        : userValue(userValue_), holdsSkippedPoints(holdsSkippedPoints_), reversed(reversed_), startLink(startLink_)
    {
    }

    Points& GetPoints() { return points; }
    const Points& GetPoints() const { return points; }
    // Replaces the points; the value and the flags stay.
    void SetPoints(Points newPoints) { points = std::move(newPoints); }

    std::size_t GetPointCount() const { return points.size(); }
    bool IsEmpty() const { return points.empty(); }
    ExtendedPoint& operator[](std::size_t i) { return points[i]; }
    const ExtendedPoint& operator[](std::size_t i) const { return points[i]; }
    ExtendedPoint& Front() { return points.front(); }
    const ExtendedPoint& Front() const { return points.front(); }
    ExtendedPoint& Back() { return points.back(); }
    const ExtendedPoint& Back() const { return points.back(); }
    void PushBack(const ExtendedPoint& p) { points.push_back(p); }

    std::uint64_t GetUserValue() const { return userValue; }
    void SetUserValue(std::uint64_t value) { userValue = value; }
    // At least one point is skipped.
    bool HoldsSkippedPoints() const { return holdsSkippedPoints; }
    void SetHoldsSkippedPoints(bool value) { holdsSkippedPoints = value; }
    // Reversed by the alternation of runs.
    bool IsReversed() const { return reversed; }
    void SetReversed(bool value) { reversed = value; }
    // A link joining the starts of nested closed curves.
    bool IsStartLink() const { return startLink; }
    void SetStartLink(bool value) { startLink = value; }

private:
    Points points;
    std::uint64_t userValue = 0;
    bool holdsSkippedPoints = false;
    bool reversed = false;
    bool startLink = false;
};

} // namespace geodesic
