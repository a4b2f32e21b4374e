/*
 * Works out which closed contours lie inside which, splits them into groups of one outer contour
 * with its inner ones, and gives outer and inner contours opposite directions. ComputeNestedTree
 * stores for each contour the index of its smallest container, or its own index for a root; the
 * depth in this tree is the inclusion number. DivideContours cuts the tree into groups, and
 * BuildContourGroups wraps each one in a ContourGroup and orients it. Even numbers mark contours
 * directed like the outer one, odd numbers the opposite.
 */
#include "cadcam/ContourNesting.h"

#include "cadcam/Containment.h"
#include "cadcam/IsIntersect.h"
#include "cadcam/PolyLineIntersection.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace cadcam {

double GetSignedArea(const G2dPolyLine<double>& polyline)
{
    const std::size_t n = polyline.GetPointCount();
    if (n < 2)
        return 0;
    if (!polyline.IsClosed())
        throw std::logic_error("CANNOT_FIND_AREA_OF_UNCLOSED_POLYLINE");
    // The sum runs over stored neighbours without a closing edge, so the last point has to repeat
    // the first. The square (0,0), (1,0), (1,1), (0,1), (0,0) adds 0 + 1 + 1 + 0 = 2, which gives
    // an area of 1; the reverse order gives -1.
    double sum = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const TPoint2d<double> &p = polyline[i], &next = polyline[i + 1];
        sum += p.GetX() * next.GetY() - next.GetX() * p.GetY();
    }
    return sum / 2;
}

double GetArea(const G2dPolyLine<double>& polyline)
{
    return std::fabs(GetSignedArea(polyline));
}

bool IsCounterClockwise(const G2dPolyLine<double>& polyline)
{
    // A zero area, as of a single point or a flat contour, counts as counterclockwise.
    return GetSignedArea(polyline) >= 0;
}

bool IsClockwise(const G2dPolyLine<double>& polyline)
{
    return !IsCounterClockwise(polyline);
}

void OrientContour(G2dPolyLine<double>& contour, bool clockwise)
{
    if (contour.IsEmpty() || !contour.IsClosed())
        throw std::logic_error("Can't orient open contour.");
    if (IsClockwise(contour) == clockwise)
        return;
    G2dPolyLine<double> reversed;
    for (auto p = contour.GetPoints().rbegin(); p != contour.GetPoints().rend(); ++p)
        reversed.AppendPoint(*p);
    contour = std::move(reversed);
}

namespace {

// Whether inner's box lies in outer's, give or take a margin that grows
// with the coordinates. A contour whose box sticks out farther cannot lie
// inside; the box test spares most of the containment tests.
bool BoxMayContain(const G2dBoundingBox<double>& outer, const G2dBoundingBox<double>& inner)
{
    const double scale = std::max({1.0, std::fabs(outer.GetMin().GetX()), std::fabs(outer.GetMin().GetY()),
                                   std::fabs(outer.GetMax().GetX()), std::fabs(outer.GetMax().GetY())});
    // Outer coordinates up to 5000 give a margin of 5e-6; below 1 the margin stays at 1e-9.
    const double margin = 1e-9 * scale;
    return inner.GetMin().GetX() >= outer.GetMin().GetX() - margin
           && inner.GetMin().GetY() >= outer.GetMin().GetY() - margin
           && inner.GetMax().GetX() <= outer.GetMax().GetX() + margin
           && inner.GetMax().GetY() <= outer.GetMax().GetY() + margin;
}

} // namespace

NestedTree ComputeNestedTree(const G2dPolyLines& contours, bool validate)
{
    if (validate)
        for (const auto& contour : contours)
            if (HasSelfIntersections(contour))
                throw std::logic_error("Input polygon must not have selfintersections.");
    std::vector<std::pair<double, std::uint64_t>> areasAndIndexes;
    areasAndIndexes.reserve(contours.size());
    // GetArea throws for an open contour of two or more points, so such input is refused even
    // without validation.
    for (std::uint64_t i = 0; i < contours.size(); ++i)
        areasAndIndexes.emplace_back(GetArea(contours[i]), i);
    // Equal areas are ordered by index, so of two identical contours the one with the higher index
    // becomes the container. Containers always stand later in this order, which keeps the tree
    // free of cycles.
    std::sort(areasAndIndexes.begin(), areasAndIndexes.end());
    std::vector<G2dBoundingBox<double>> boxes;
    boxes.reserve(contours.size());
    for (const auto& contour : contours)
        boxes.push_back(contour.GetBoundingBox());

    NestedTree nestedTree(contours.size());
    for (std::size_t j = 0; j < areasAndIndexes.size(); ++j) {
        const std::uint64_t b = areasAndIndexes[j].second;
        nestedTree[b] = b;
        // The first container in ascending area is the smallest one.
        for (std::size_t k = j + 1; k < areasAndIndexes.size(); ++k) {
            const std::uint64_t c = areasAndIndexes[k].second;
            // This comes before the box test, which would otherwise skip a contour that crosses c
            // and sticks out of its box.
            if (validate)
                CheckInnerContour(contours[c], contours[b]);
            // Empty contours bypass the box test. IsPolygonInsidePolygon answers false for an
            // empty outer contour and throws for an empty inner one.
            if (!contours[c].IsEmpty() && !contours[b].IsEmpty() && !BoxMayContain(boxes[c], boxes[b]))
                continue;
            if (IsPolygonInsidePolygon(contours[c], contours[b])) {
                nestedTree[b] = c;
                break;
            }
        }
    }
    return nestedTree;
}

InclusionNumbers InclusionNumbersFromNestedTree(const NestedTree& nestedTree)
{
    InclusionNumbers numbers(nestedTree.size(), 0);
    // Counts the steps up to the root, which refers to itself and ends the walk. The tree {0, 0,
    // 1} gives the numbers 0, 1, 2.
    for (std::size_t i = 0; i < nestedTree.size(); ++i)
        for (std::uint64_t k = i; nestedTree[k] != k; k = nestedTree[k])
            ++numbers[i];
    return numbers;
}

InclusionNumbers ComputeInclusionNumbers(const G2dPolyLines& contours, bool validate)
{
    return InclusionNumbersFromNestedTree(ComputeNestedTree(contours, validate));
}

std::vector<std::vector<std::uint64_t>> InvertNestedTree(const NestedTree& nestedTree)
{
    std::vector<std::vector<std::uint64_t>> invertedNestedTree(nestedTree.size());
    // Roots are their own parents and are left out, so they appear in no list. The tree {0, 0, 1}
    // becomes {{1}, {2}, {}}.
    for (std::uint64_t i = 0; i < nestedTree.size(); ++i)
        if (nestedTree[i] != i)
            invertedNestedTree[nestedTree[i]].push_back(i);
    return invertedNestedTree;
}

void ReduceInclusionNumbers(std::uint64_t m, NestedTree& nestedTree, InclusionNumbers& inclusionNumbers)
{
    // Zero means no reduction, and the return also avoids a division by zero.
    if (m == 0)
        return;
    for (std::uint64_t i = 0; i < inclusionNumbers.size(); ++i) {
        // With m = 2 the depths 0, 1, 2, 3 become 0, 1, 0, 1. The contour at depth 2 is cut from
        // its parent and starts a group of its own, as an island inside a hole does.
        inclusionNumbers[i] %= m;
        if (inclusionNumbers[i] == 0)
            nestedTree[i] = i;
    }
}

void CheckCommonArea(const G2dPolyLines& contours, const NestedTree& nestedTree)
{
    // Compares contours that share a direct parent; a contour and its container overlap by design
    // and are not tested here.
    for (const auto& siblings : InvertNestedTree(nestedTree))
        for (std::size_t j = 0; j < siblings.size(); ++j)
            for (std::size_t k = j + 1; k < siblings.size(); ++k)
                if (IsIntersect::HasPartInside(contours[siblings[j]], contours[siblings[k]]))
                    throw std::logic_error("Contours must not have common area.");
}

void CheckInnerContour(const G2dPolyLine<double>& outer, const G2dPolyLine<double>& inner)
{
    if (outer.IsEmpty() || inner.IsEmpty())
        return;
    if (!outer.IsClosed())
        throw std::runtime_error("Outer contour must be closed.");
    if (!inner.IsClosed())
        throw std::runtime_error("Inner contour must be closed.");
    // Having parts on both sides of outer means that the boundaries cross. Lying wholly inside or
    // wholly outside is accepted.
    if (IsIntersect::HasPartInside(inner, outer) && IsIntersect::HasPartOutside(inner, outer))
        throw std::runtime_error("Contours must not have intersection.");
}

std::vector<G2dPolyLines> DivideContours(const G2dPolyLines& contours, std::uint64_t m,
                                         std::vector<InclusionNumbers>& numbers, bool validate)
{
    numbers.clear();
    if (contours.empty())
        return {};
    NestedTree tree = ComputeNestedTree(contours, validate);
    // This needs the full tree, so it must run before ReduceInclusionNumbers cuts links.
    if (validate)
        CheckCommonArea(contours, tree);
    InclusionNumbers inclusionNumbers = InclusionNumbersFromNestedTree(tree);
    ReduceInclusionNumbers(m, tree, inclusionNumbers);

    // Maps the index of each root to its group number; groups are numbered in input order of their
    // roots.
    std::vector<std::uint64_t> outerBoundaryIndexToNumber(contours.size(), ContourGroup::noIndex);
    std::uint64_t groupCount = 0;
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (inclusionNumbers[i] == 0)
            outerBoundaryIndexToNumber[i] = groupCount++;

    std::vector<G2dPolyLines> groups(groupCount);
    numbers.assign(groupCount, {});
    for (std::uint64_t i = 0; i < contours.size(); ++i) {
        std::uint64_t root = i;
        // The walk ends at a contour with number 0, the kind that has been given a group number.
        // For four contours nested 0 to 3 from the outside in and m = 2, the groups are {0, 1} and
        // {2, 3}.
        while (tree[root] != root)
            root = tree[root];
        const std::uint64_t group = outerBoundaryIndexToNumber[root];
        groups[group].push_back(contours[i]);
        numbers[group].push_back(inclusionNumbers[i]);
    }
    return groups;
}

void OrientContours(G2dPolyLines& contours, bool outerClockwise, const InclusionNumbers& inclusionNumbers)
{
    // An empty number list asks for the numbers to be computed here, without validation.
    const InclusionNumbers numbers =
        inclusionNumbers.empty() ? ComputeInclusionNumbers(contours, false) : inclusionNumbers;
    if (numbers.size() != contours.size())
        throw std::logic_error("Contour vector and inclusion number vector must have the same size.");
    // Odd depths get the opposite direction: with outerClockwise false, number 1 yields false ==
    // false, hence clockwise.
    for (std::size_t i = 0; i < contours.size(); ++i)
        OrientContour(contours[i], (numbers[i] % 2 == 0) == outerClockwise);
}

ContourGroup::ContourGroup(G2dPolyLines contours_, InclusionNumbers inclusionNumbers_)
{
    if (contours_.size() != inclusionNumbers_.size())
        throw std::logic_error("Contour vector and inclusion number vector must have the same size.");
    // Exactly one number may be 0. The arguments are checked in full before they are moved into
    // the members.
    std::uint64_t outer = noIndex;
    for (std::uint64_t i = 0; i < inclusionNumbers_.size(); ++i) {
        if (inclusionNumbers_[i] != 0)
            continue;
        if (outer != noIndex)
            throw std::logic_error("Only one outer contour is allowed.");
        outer = i;
    }
    if (outer == noIndex)
        throw std::logic_error("There must be one outer contour.");
    contours = std::move(contours_);
    inclusionNumbers = std::move(inclusionNumbers_);
    outerContourIndex = outer;
    inclusionNumbersCalculated = true;
}

void ContourGroup::CalculateInclusionNumbers()
{
    inclusionNumbers = ComputeInclusionNumbers(contours, false);
    // If several contours have number 0, the first becomes the outer one. Unlike the constructor,
    // this does not throw.
    const auto outer = std::find(inclusionNumbers.begin(), inclusionNumbers.end(), 0);
    if (outer != inclusionNumbers.end())
        outerContourIndex = static_cast<std::uint64_t>(outer - inclusionNumbers.begin());
    // An empty group stays marked as not calculated, so GetOuterContour goes on throwing for it.
    inclusionNumbersCalculated = !inclusionNumbers.empty();
    oriented = false;
}

void ContourGroup::Orient(bool outerClockwise)
{
    // Reversing a contour does not change what contains it, so existing numbers remain usable.
    if (!inclusionNumbersCalculated)
        CalculateInclusionNumbers();
    OrientContours(contours, outerClockwise, inclusionNumbers);
    oriented = true;
}

const G2dPolyLine<double>& ContourGroup::GetOuterContour() const
{
    if (!inclusionNumbersCalculated)
        throw std::logic_error("Inclusion numbers must be calculated.");
    if (outerContourIndex >= contours.size())
        throw std::logic_error("Outer contour index is out of range.");
    return contours[outerContourIndex];
}

const G2dBoundingBox<double>& ContourGroup::GetBoundingBox() const
{
    // The box of the outer contour serves for the whole group. The reference belongs to the
    // group's contour, and the exceptions of GetOuterContour apply.
    return GetOuterContour().GetBoundingBox();
}

std::vector<ContourGroup> BuildContourGroups(const G2dPolyLines& contours, std::uint64_t m, bool validate)
{
    if (contours.empty())
        return {};
    std::vector<InclusionNumbers> numbers;
    std::vector<G2dPolyLines> divided = DivideContours(contours, m, numbers, validate);
    std::vector<ContourGroup> groups;
    groups.reserve(divided.size());
    for (std::size_t i = 0; i < divided.size(); ++i) {
        // Each divided set has exactly one number 0, its root, as the constructor demands.
        groups.emplace_back(std::move(divided[i]), std::move(numbers[i]));
        // Outer contours end up clockwise and those at odd depth counterclockwise.
        groups.back().Orient(true);
    }
    return groups;
}

G2dPolyLines FlattenContourGroups(const std::vector<ContourGroup>& groups)
{
    // Counting first lets one allocation hold the result. Contours come out group by group, which
    // may differ from the order in which they were passed to BuildContourGroups.
    std::size_t total = 0;
    for (const auto& group : groups)
        total += group.GetContourCount();
    G2dPolyLines flat;
    flat.reserve(total);
    for (const auto& group : groups)
        flat.insert(flat.end(), group.GetContours().begin(), group.GetContours().end());
    return flat;
}

} // namespace cadcam
