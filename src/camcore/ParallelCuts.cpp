/*
 * Cuts 2d regions with parallel lines, drops the pieces as 3d scans and arranges the scans into
 * ordered groups for machining. Containment2d derives the regions from the merged mesh's box,
 * CreateParallelCuts2d turns them into one list of scans per region, and BuildScanGroups chains
 * scans of neighbouring lines and settles their order and direction. Cutting and grouping must be
 * given the same angle, because grouping recovers the lines from the scans' positions along the
 * step direction. Results are collected locally and handed to out last, so a rejected input leaves
 * out as it was.
 */
#include "camcore/ParallelCuts.h"

#include "cadcam/ClipPolyLines.h"
#include "cadcam/MinSquaredDistance.h"
#include "cadcam/PolyLineThinning.h"
#include "camcore/ScanDropper.h"
#include "camcore/ToolDropping.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace confspace {


Containment2d::Containment2d(const camcore::MeshWithStockList& geoSet, bool keep) : keep(keep)
{
    const double x = 0 + camcore::GetMaxHorizontalOffset(geoSet);
    // The box lives in the merged mesh: the mesh is held while it is read.
    const auto merged = camcore::GetMergedMesh(geoSet);
    const cadcam::G3dBoundingBox<double>& box3 = merged->GetBoundingBox();
    cadcam::G2dBoundingBox<double> box;
    if (box3.IsInitialized()) {
        box = cadcam::G2dBoundingBox<double>::FromPoints({box3.GetMinX(), box3.GetMinY()},
                                                         {box3.GetMaxX(), box3.GetMaxY()});
        // Grows the rectangle by the largest horizontal offset, so that cuts can run past the
        // mesh's edge by that much.
        box.Inflate(x, x);
    }
    // The rectangle is stored as five points with the first one repeated at the end. Without an
    // initialised box it stays empty, which leaves regions empty, and a kept containment then
    // consists of one empty outline.
    cadcam::G2dPolyLine<double> outline;
    if (box.IsInitialized()) {
        const cadcam::Point2d lo = box.GetMin(), hi = box.GetMax();
        for (const cadcam::Point2d& p : {lo, cadcam::Point2d(lo.GetX(), hi.GetY()), hi, cadcam::Point2d(hi.GetX(), lo.GetY()), lo})
            outline.AppendPoint(p);
    }
    std::vector<cadcam::G2dPolyLine<double>> outlines{outline};
    std::vector<cadcam::G2dPolyLine<double>> closed;
    // The smallest closed outline is a triangle with its first point repeated, hence four points.
    for (const cadcam::G2dPolyLine<double>& line : outlines)
        if (line.GetPointCount() >= 4)
            closed.push_back(line);
    if (!closed.empty())
        regions = cadcam::BuildContourGroups(closed, 0, false);
    if (keep)
        polyVec = std::move(outlines);
}

// The outlines are there only if the object was constructed with keep set, and asking for them
// otherwise is an error rather than an empty answer.
const std::vector<cadcam::G2dPolyLine<double>>& Containment2d::GetContainment() const
{
    if (!keep)
        throw std::logic_error("2d containment is not saved.");
    return polyVec;
}

std::vector<Region2d> Containment2d::GetOffsetContainment(double distance, double tolerance) const
{
    // A distance within the tolerance, of either sign, counts as no offset.
    if (std::fabs(distance) <= tolerance || regions.empty())
        return regions;
    // Offsetting the outlines is not available: no region survives it.
    return {};
}

// Brings a finite angle into the range above -pi/2 up to pi/2, since directions half a turn apart
// describe the same set of lines: 3pi/4 becomes -pi/4. The 1e-12 in both loops sends values at
// either limit to the same side, so -pi/2 becomes pi/2 and pi/2 stays.
double MapCutAngle(double angle)
{
    double m = angle;
    while (m > std::numbers::pi / 2 + 1e-12)
        m -= std::numbers::pi;
    while (m <= -std::numbers::pi / 2 + 1e-12)
        m += std::numbers::pi;
    return m;
}

} // namespace confspace

namespace triax {

using confspace::Region2d;
using confspace::ScanGroups;
using confspace::Scans;

namespace {

double CutDot(const cadcam::Point2d& a, const cadcam::Point2d& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

// The vector must not be zero. CreateParallelCuts2d makes sure of that by testing the box's
// diagonal first.
cadcam::Point2d CutUnit(const cadcam::Point2d& v)
{
    const double length = std::hypot(v.GetX(), v.GetY());
    return {v.GetX() / length, v.GetY() / length};
}

// Cuts one region's contours with lines along lineDirection, placed at offsets from startPoint
// along stepDirection. Both directions must have unit length, because offsets and halfLength are
// multiplied by them as true distances.
class Parallel2dCutsCreator
{
public:
    Parallel2dCutsCreator(const cadcam::Point2d& startPoint, const cadcam::Point2d& stepDirection, const cadcam::Point2d& lineDirection, double halfLength,
                          double tolerance, const std::vector<cadcam::G2dPolyLine<double>>& bounds)
        : startPoint(startPoint)
        , stepDirection(stepDirection)
        , lineDirection(lineDirection)
        , halfLength(halfLength)
        , tolerance(tolerance)
        , bounds(bounds)
    {
        auto unit = [](const cadcam::Point2d& v) { return std::fabs(std::hypot(v.GetX(), v.GetY()) - 1) <= 1e-12; };
        if (!unit(lineDirection) || !unit(stepDirection))
            throw std::logic_error("non unit vectors passed to 2d cuts creator");
    }

    // Lays a long segment through the offset point, clips it to the contours and thins what is
    // left. A hole or a notch can split the line into several pieces, and a line that misses the
    // region gives none.
    std::vector<cadcam::G2dPolyLine<double>> CutAt(double offset) const
    {
        const cadcam::Point2d on(startPoint.GetX() + stepDirection.GetX() * offset,
                    startPoint.GetY() + stepDirection.GetY() * offset);
        cadcam::G2dPolyLine<double> large;
        large.AppendPoint({on.GetX() - lineDirection.GetX() * halfLength, on.GetY() - lineDirection.GetY() * halfLength});
        large.AppendPoint({on.GetX() + lineDirection.GetX() * halfLength, on.GetY() + lineDirection.GetY() * halfLength});
        std::vector<cadcam::G2dPolyLine<double>> pieces = cadcam::ClipPolyLinesByContainment(bounds, {large}, 0, 0);
        cadcam::ThinPolyLines(pieces, tolerance);
        return pieces;
    }

private:
    cadcam::Point2d startPoint;
    cadcam::Point2d stepDirection;
    cadcam::Point2d lineDirection;
    double halfLength;
    double tolerance;
    std::vector<cadcam::G2dPolyLine<double>> bounds;
};

} // namespace

// The angle is that of the step, and the lines run at right angles to it: angle 0 steps along x
// and cuts along y. A region without scans adds no entry, so positions in out need not match
// positions in regions.
void CreateParallelCuts2d(ScanGroups& out, double angle, double stepover, double tolerance,
                          const std::vector<Region2d>& regions, const std::vector<cadcam::G2dPolyLine<double>>&, bool machineTable,
                          std::shared_ptr<confspace::ScanDropper> scanDropper, std::shared_ptr<void> trimmer)
{
    confspace::RequirePositive(stepover, "The parallel cuts' stepover");
    confspace::RequirePositive(tolerance, "The parallel cuts' tolerance");
    if (!scanDropper)
        throw std::logic_error("The parallel cuts need a scan dropper");
    const double m = confspace::MapCutAngle(angle);
    const cadcam::Point2d step(std::cos(m), std::sin(m));
    const cadcam::Point2d line(-std::sin(m), std::cos(m));
    ScanGroups result;
    for (const Region2d& region : regions) {
        const std::vector<cadcam::G2dPolyLine<double>>& bounds = region.GetContours();
        cadcam::G2dBoundingBox<double> box;
        for (const cadcam::G2dPolyLine<double>& contour : bounds)
            box.Merge(contour.GetBoundingBox());
        const double width = box.GetSizeX(), height = box.GetSizeY();
        const double diagonal = std::sqrt(width * width + height * height);
        if (diagonal <= 1e-16)
            throw std::logic_error("degenerate box provided to lace cutter");
        const cadcam::Point2d lo = box.GetMin(), hi = box.GetMax();
        // The box's extent along the step is its diagonal times the larger cosine between the step
        // and the two diagonals. A box of 4 by 3 has a diagonal of 5; at angle 0 both cosines are
        // 0.8 and the extent is 4, at 45 degrees the larger one is about 0.99 and the extent about
        // 4.95. Taking off 2e-12 puts the first line just inside the box's edge instead of on it.
        const double cos1 = std::fabs(CutDot(step, CutUnit({hi.GetX() - lo.GetX(), hi.GetY() - lo.GetY()})));
        const double cos2 = std::fabs(CutDot(step, CutUnit({lo.GetX() - hi.GetX(), hi.GetY() - lo.GetY()})));
        const double areaLength = diagonal * std::max(cos1, cos2) - 2 * 1e-12;
        const cadcam::Point2d centre((lo.GetX() + hi.GetX()) / 2, (lo.GetY() + hi.GetY()) / 2);
        const cadcam::Point2d startPoint(centre.GetX() - step.GetX() * areaLength / 2, centre.GetY() - step.GetY() * areaLength / 2);
        // The whole diagonal serves as half length, so the segments span the box at whatever angle
        // they lie.
        const Parallel2dCutsCreator cuts2d(startPoint, step, line, diagonal, tolerance, bounds);
        const bool trimTable = !machineTable;
        // Lines stand at 0, one stepover, two stepovers and so on, short of the far edge. An
        // extent of 4 gives four lines at stepover 1 (0, 1, 2, 3) and three at 1.5 (0, 1.5, 3).
        // The 1e-12 keeps rounding from adding one more.
        double lineCount = std::ceil(areaLength / stepover - 1e-12);
        if (std::fabs(lineCount) <= 1e-12 || lineCount < 0)
            lineCount = 0;
        const auto n = static_cast<std::size_t>(lineCount);
        // The lines are dropped in order on the calling thread; only the
        // scan dropper's point drops may use threads.
        Scans areaScans;
        for (std::size_t i = 0; i < n; ++i) {
            Scans level;
            for (const cadcam::G2dPolyLine<double>& piece : cuts2d.CutAt(double(i) * stepover)) {
                bool entirelyOnTable = true;
                for (cadcam::G3dPolyLine<double>& dropped : scanDropper->DropPolyLine(piece, trimTable, entirelyOnTable))
                    level.push_back(std::move(dropped));
            }
            if (!level.empty() && trimmer)
                throw std::runtime_error("for now ignore trimmer");
            for (cadcam::G3dPolyLine<double>& scan : level)
                areaScans.push_back(std::move(scan));
        }
        if (!areaScans.empty())
            result.push_back(std::move(areaScans));
    }
    // Appends to what out already holds, and only after the last region has succeeded.
    for (Scans& scans : result)
        out.push_back(std::move(scans));
}

} // namespace triax

namespace confspace {

namespace {

cadcam::Point2d XY(const cadcam::Point3d& p)
{
    return {p.GetX(), p.GetY()};
}

double Dot2(const cadcam::Point2d& a, const cadcam::Point2d& b)
{
    return a.GetX() * b.GetX() + a.GetY() * b.GetY();
}

cadcam::Point2d Minus(const cadcam::Point2d& a, const cadcam::Point2d& b)
{
    return {a.GetX() - b.GetX(), a.GetY() - b.GetY()};
}

double CutLength(const cadcam::Point2d& v)
{
    return std::hypot(v.GetX(), v.GetY());
}

// The chord from first to last point seen from above; the scan must have at least one point.
cadcam::Point2d CutDirection(const cadcam::G3dPolyLine<double>& scan)
{
    return Minus(XY(scan.GetPoints().back()), XY(scan.GetPoints().front()));
}

// Tells whether two scans lie side by side, by projecting t's ends onto s's chord, where 0 is its
// start and 1 its end. They are apart only if both ends fall beyond the same end: for s from 0 to
// 10, a t from 12 to 15 gives 1.2 and 1.5 and is apart, while 8 to 15 gives 0.8 and overlaps.
bool Overlap(const cadcam::G3dPolyLine<double>& s, const cadcam::G3dPolyLine<double>& t)
{
    const cadcam::Point2d a0 = XY(s.GetPoints().front()), a1 = XY(s.GetPoints().back());
    const cadcam::Point2d b0 = XY(t.GetPoints().front()), b1 = XY(t.GetPoints().back());
    // A scan without length has no chord to project onto, so the roles are swapped. The recursion
    // goes one level deep, because t is known to have length here, and two bare points must
    // coincide exactly.
    if (CutLength(Minus(a1, a0)) <= 1e-12) {
        if (CutLength(Minus(b1, b0)) <= 1e-12)
            return a0.GetX() == b0.GetX() && a0.GetY() == b0.GetY();
        return Overlap(t, s);
    }
    const cadcam::Point2d p = Minus(a1, a0), q = Minus(b0, a0), r = Minus(b1, a0);
    const double pp = Dot2(p, p);
    const double t0 = Dot2(p, q) / pp, t1 = Dot2(p, r) / pp;
    return !((t0 > 1 && t1 > 1) || (t0 < 0 && t1 < 0));
}

// A chain of scans from successive levels. It is created with one scan, so back() is valid, and
// once closed it takes no more.
struct CutGroup
{
    Scans scans;
    bool open = true;
};

// Builds chains from levels passed in step order. A scan extends a chain only where the match is
// one to one, so wherever the area splits or merges, new chains begin.
class RegionGrouper
{
public:
    explicit RegionGrouper(bool separateDirections) : separateDirections(separateDirections) {}

    // Unless directions are kept separate, the chords must also point the same way; a scan without
    // length has a product of 0 and then continues nothing.
    bool Continues(const cadcam::G3dPolyLine<double>& s, const cadcam::G3dPolyLine<double>& t) const
    {
        return (separateDirections || Dot2(CutDirection(s), CutDirection(t)) > 0) && Overlap(s, t);
    }

    void Distribute(const std::vector<const cadcam::G3dPolyLine<double>*>& level)
    {
        // Closes the chains that no scan or more than one scan of this level continues. Where a
        // hole begins, one chain faces two scans, is closed here, and both scans start chains of
        // their own below.
        for (CutGroup& group : groups) {
            if (!group.open)
                continue;
            int continuing = 0;
            for (const cadcam::G3dPolyLine<double>* scan : level)
                continuing += Continues(*scan, group.scans.back()) ? 1 : 0;
            if (continuing != 1)
                group.open = false;
        }
        for (const cadcam::G3dPolyLine<double>* scan : level) {
            CutGroup* candidate = nullptr;
            int candidates = 0;
            // The SameLevel test skips chains that already received a scan of this level,
            // including those just started by it.
            for (CutGroup& group : groups)
                if (group.open && Continues(*scan, group.scans.back()) && !SameLevel(group.scans.back(), *scan)) {
                    candidate = &group;
                    ++candidates;
                }
            // Past a hole one scan can continue two chains, and it then starts a new one. The
            // candidate pointer is used before push_back, which may move the groups in memory.
            if (candidates == 1)
                candidate->scans.push_back(*scan);
            else
                groups.push_back({{*scan}, true});
        }
        // Closes what this level did not extend, so that a chain cannot jump over a level later.
        // The level must hold at least one scan.
        for (CutGroup& group : groups)
            if (group.open && !SameLevel(*level.front(), group.scans.back()))
                group.open = false;
    }

    std::vector<CutGroup> groups;

private:
    bool separateDirections;
};

// Sorts the scans by where their first point lies along the direction, slices the sorted list into
// levels and feeds these to the grouper in turn. It sorts pointers into scans; the chains receive
// copies.
ScanGroups LevelScans(const Scans& scans, const cadcam::Point2d& direction, bool separateDirections)
{
    std::vector<const cadcam::G3dPolyLine<double>*> sorted;
    for (const cadcam::G3dPolyLine<double>& scan : scans)
        sorted.push_back(&scan);
    std::sort(sorted.begin(), sorted.end(), [&](const cadcam::G3dPolyLine<double>* a, const cadcam::G3dPolyLine<double>* b) {
        return Dot2(XY(a->GetPoints().front()), direction) < Dot2(XY(b->GetPoints().front()), direction);
    });
    RegionGrouper grouper(separateDirections);
    std::size_t k = 0;
    while (k < sorted.size()) {
        std::vector<const cadcam::G3dPolyLine<double>*> level{sorted[k]};
        std::size_t j = k + 1;
        // Compares with the level's first scan rather than the previous one, so small deviations
        // do not add up along the level.
        while (j < sorted.size() && SameLevel(*sorted[k], *sorted[j]))
            level.push_back(sorted[j++]);
        grouper.Distribute(level);
        k = j;
    }
    ScanGroups result;
    for (CutGroup& group : grouper.groups)
        result.push_back(std::move(group.scans));
    return result;
}

// Orders groups and scans to begin at the given corner and makes the scans of a group run one way.
// With the directions BuildScanGroups passes, corner 1 means high x and low y, 2 both high, 3 low
// x and high y, and another value both low.
void SetMachiningDirection(ScanGroups& groups, const cadcam::Point2d& d, int corner)
{
    const bool alongX = std::fabs(d.GetX()) > std::fabs(d.GetY()) + 1e-12;
    const bool alongY = !alongX;
    const bool c12 = corner == 1 || corner == 2;
    const bool c23 = corner == 2 || corner == 3;
    const bool sinNonNeg = d.GetY() >= -1e-12;
    const bool sinZero = std::fabs(d.GetY()) <= 1e-12;
    const bool sinNeg = d.GetY() < -1e-12;
    // The levels arrive rising along the step. Stepping mostly along x, corners 1 and 2 lie at the
    // far end; stepping mostly along y with a positive y part, corners 2 and 3 do. Groups and the
    // scans within them are reversed together so that the whole sequence runs backwards.
    if ((alongX && c12) || (alongY && c23 == sinNonNeg)) {
        std::reverse(groups.begin(), groups.end());
        for (Scans& group : groups)
            std::reverse(group.begin(), group.end());
    }
    // Says whether scans run toward rising x, or rising y if they are vertical. With a step at 20
    // degrees the lines lean so that x falls as y rises, so corners 2 and 3, at high y, need
    // rising x. With the step exactly along x the scans are vertical, y itself decides, and the
    // answer flips.
    const bool increasing =
        (alongY && !c12) || (alongX && ((sinNonNeg && c23 != sinZero) || (sinNeg && !c23)));
    for (Scans& group : groups) {
        if (group.empty())
            continue;
        const cadcam::G3dPolyLine<double>& first = group.front();
        const cadcam::Point3d& f0 = first.GetPoints().front();
        const cadcam::Point3d& f1 = first.GetPoints().back();
        cadcam::Point2d reference = CutDirection(first);
        const double length = CutLength(reference);
        // If the first scan has no length there is no reference, and the group keeps its
        // directions.
        if (length <= 1e-16)
            continue;
        reference = {reference.GetX() / length, reference.GetY() / length};
        const bool byY = std::fabs(f1.GetX() - f0.GetX()) <= 1e-12;
        const double component = byY ? reference.GetY() : reference.GetX();
        // Points to decreasing coordinate when the scans run toward
        // increasing coordinate.
        if ((increasing && component > 0) || (!increasing && component < 0))
            reference = {-reference.GetX(), -reference.GetY()};
        for (cadcam::G3dPolyLine<double>& scan : group) {
            cadcam::Point2d back = Minus(XY(scan.GetPoints().front()), XY(scan.GetPoints().back()));
            const double l = CutLength(back);
            if (l <= 1e-16)
                continue;
            back = {back.GetX() / l, back.GetY() / l};
            // The scans of a group are taken to be parallel, so the product is 1 for a scan
            // running the right way and -1 for one to be turned.
            if (std::fabs(Dot2(back, reference) - 1) > 1e-12)
                scan.Reverse();
        }
    }
}

} // namespace

// Measures from a's first point to the line given by b's end points, so the order of the arguments
// matters. Up to 1e-6 counts as the same level; if b is a single point, the two points must
// practically coincide.
bool SameLevel(const cadcam::G3dPolyLine<double>& a, const cadcam::G3dPolyLine<double>& b)
{
    if (a.GetPointCount() == 0 || b.GetPointCount() == 0)
        throw std::logic_error("Can't check level for empty polyline");
    const cadcam::Point2d a0 = XY(a.GetPoints().front());
    const cadcam::Point2d b0 = XY(b.GetPoints().front());
    if (b.GetPointCount() == 1)
        return CutLength(Minus(a0, b0)) <= 1e-16;
    double parameter;
    cadcam::Point2d foot;
    const double distance2 = cadcam::DistancePointToLine(a0, b0, XY(b.GetPoints().back()), parameter, foot);
    return std::sqrt(distance2) <= 1e-6;
}

ScanGroups& BuildScanGroups(ScanGroups& out, const ScanGroups& areaScans, double angle, bool separateDirections,
                            int startCorner, double, int groupingType, double, double)
{
    if (areaScans.empty())
        throw std::logic_error("Can't build groups from empty scans");
    double m = MapCutAngle(angle);
    // Moves the angle into the range above -45 up to 135 degrees, so the step's larger component
    // is positive: -60 becomes 120, direction (-0.5, 0.87). The corner rules in
    // SetMachiningDirection depend on levels rising along that axis.
    if (m <= -std::numbers::pi / 4 + 1e-12)
        m += std::numbers::pi;
    const cadcam::Point2d direction(std::cos(m), std::sin(m));
    ScanGroups groups;
    // Regions are grouped one at a time, so no chain spans two of them.
    for (const Scans& region : areaScans) {
        if (groupingType == 1 || groupingType == 2)
            throw std::logic_error("todo");
        for (Scans& group : LevelScans(region, direction, separateDirections))
            groups.push_back(std::move(group));
    }
    if (groupingType != 0)
        throw std::logic_error("todo");
    SetMachiningDirection(groups, direction, startCorner);
    if (separateDirections)
        throw std::logic_error("todo");
    // The groups hold copies of the scans, so out may be the same object as areaScans.
    out = std::move(groups);
    return out;
}

// Gives each scan a group of its own in the existing order; empty groups disappear.
ScanGroups& BuildSingleScanGroups(ScanGroups& out, const ScanGroups& groups)
{
    ScanGroups result;
    for (const Scans& group : groups)
        for (const cadcam::G3dPolyLine<double>& scan : group)
            result.push_back({scan});
    out = std::move(result);
    return out;
}

ScanGroups& FinalizeScanGroups(ScanGroups& out, const ScanGroups& groups, DropGeometry&, bool option)
{
    if (option)
        throw std::logic_error("todo");
    out = groups;
    return out;
}

} // namespace confspace
