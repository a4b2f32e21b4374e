#pragma once

#include "cadcam/G2dPolyLine.h"

#include <cstdint>
#include <vector>

namespace cadcam {

using G2dPolyLines = std::vector<G2dPolyLine<double>>;
// Per contour the smallest contour that contains it, or itself for a root.
using NestedTree = std::vector<std::uint64_t>;
// Per contour the number of steps to its root.
using InclusionNumbers = std::vector<std::uint64_t>;

// Positive for counterclockwise order; 0 below two points. Throws
// "CANNOT_FIND_AREA_OF_UNCLOSED_POLYLINE" for an open polyline.
double GetSignedArea(const G2dPolyLine<double>& polyline);
double GetArea(const G2dPolyLine<double>& polyline);
// A zero-area contour counts as counterclockwise.
bool IsCounterClockwise(const G2dPolyLine<double>& polyline);
bool IsClockwise(const G2dPolyLine<double>& polyline);
// Reverses a closed contour that runs the other way; throws "Can't orient
// open contour." for an open one.
void OrientContour(G2dPolyLine<double>& contour, bool clockwise);

NestedTree ComputeNestedTree(const G2dPolyLines& contours, bool validate);
InclusionNumbers ComputeInclusionNumbers(const G2dPolyLines& contours, bool validate);
InclusionNumbers InclusionNumbersFromNestedTree(const NestedTree& nestedTree);
std::vector<std::vector<std::uint64_t>> InvertNestedTree(const NestedTree& nestedTree);
// With m > 0 the numbers are taken mod m and every contour whose number
// became 0 is made a root.
void ReduceInclusionNumbers(std::uint64_t m, NestedTree& nestedTree, InclusionNumbers& inclusionNumbers);
void CheckCommonArea(const G2dPolyLines& contours, const NestedTree& nestedTree);
void CheckInnerContour(const G2dPolyLine<double>& outer, const G2dPolyLine<double>& inner);

// Groups of one root each with the contours nested in it, in ascending
// contour order; numbers receives each group's inclusion numbers.
std::vector<G2dPolyLines> DivideContours(const G2dPolyLines& contours, std::uint64_t m,
                                         std::vector<InclusionNumbers>& numbers, bool validate);

// Contour i runs clockwise when its number is even and outerClockwise is
// set (counterclockwise when odd). Empty numbers are computed.
void OrientContours(G2dPolyLines& contours, bool outerClockwise, const InclusionNumbers& inclusionNumbers);

// One outer contour with the contours nested in it.
class ContourGroup
{
public:
    static constexpr std::uint64_t noIndex = ~std::uint64_t(0);

    ContourGroup() = default;
    // Requires exactly one number 0 and as many numbers as contours.
    ContourGroup(G2dPolyLines contours, InclusionNumbers inclusionNumbers);

    void CalculateInclusionNumbers();
    void Orient(bool outerClockwise);

    const G2dPolyLine<double>& GetOuterContour() const;
    const G2dBoundingBox<double>& GetBoundingBox() const;
    std::size_t GetContourCount() const { return contours.size(); }

    const G2dPolyLines& GetContours() const { return contours; }
    const InclusionNumbers& GetInclusionNumbers() const { return inclusionNumbers; }
    std::uint64_t GetOuterContourIndex() const { return outerContourIndex; }
    bool AreInclusionNumbersCalculated() const { return inclusionNumbersCalculated; }
    bool IsOriented() const { return oriented; }

private:
    G2dPolyLines contours;
    std::uint64_t outerContourIndex = noIndex;
    InclusionNumbers inclusionNumbers;
    bool inclusionNumbersCalculated = false;
    bool oriented = false;
};

// Outer boundaries clockwise, holes counterclockwise.
std::vector<ContourGroup> BuildContourGroups(const G2dPolyLines& contours, std::uint64_t m, bool validate);
G2dPolyLines FlattenContourGroups(const std::vector<ContourGroup>& groups);

} // namespace cadcam
