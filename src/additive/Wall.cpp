/*
 * Turns an island's outline into wall paths in a layer. Ring centre lines are offset from the
 * outline, ordered from the layer's end point, then made into paths, each with its link added
 * first. The rings, their sorted copy and the wall index of each sorted ring are members that one
 * step leaves for the next, so perimeters must be set before sorting, and sorting must precede
 * path creation. Progress lines pass through one function, which an active hold on the same thread
 * diverts into a buffer.
 */
#include "additive/Wall.h"

#include "additive/Nesting.h"
#include "additive/PathSorting.h"
#include "cadcam/Containment.h"
#include "common/AppLogger.h"
#include "common/Format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace additive {

namespace {

thread_local HeldLogLines* wallHeldLogLines = nullptr;

void WallLog(vtl::LogLevel level, std::string line)
{
    if (wallHeldLogLines)
        wallHeldLogLines->Add(level, std::move(line));
    else
        vtl::AppLogger::inst().log(level, line);
}

// Mitred offsets of a wiggly outline are not exactly nested: a later wall
// can keep a sliver outside every outer ring of the first wall, where it
// would print over the outer wall and belongs to no island. Such slivers
// are dropped, so the sorting can place every ring.
void DropStrayPerimeters(std::vector<Polylines>& perimeters)
{
    if (perimeters.size() < 2)
        return;
    Nesting first;
    first.Compute(perimeters[0]);
    std::size_t dropped = 0;
    for (std::size_t k = 1; k < perimeters.size(); ++k)
        std::erase_if(perimeters[k], [&](const cadcam::G2dPolyLine<double>& ring) {
            // Only the ring's start point is tested. Clockwise rings are passed over, so a start
            // point inside a hole of the first wall still counts as inside.
            for (Nesting::Index i = 0; i < first.GetCount(); ++i)
                if (first.IsCounterClockwise(i)
                    && cadcam::IsInsidePolyLine(ring.GetStartPoint(), perimeters[0][i], 1e-12) == cadcam::Inside)
                    return false;
            ++dropped;
            return true;
        });
    if (dropped)
        WallLog(vtl::LogLevel::warn,
                vtl::common::format("Wall::CreatePerimeters: {} inner wall ring(s) outside the outer wall dropped",
                                    dropped));
}

} // namespace

// Remembers the holder active before, so holds can nest. The destructor sets the pointer of the
// thread it runs on, so a Hold must end on the thread that made it, inner holds first.
HeldLogLines::Hold::Hold(HeldLogLines& into) : previous(wallHeldLogLines) { wallHeldLogLines = &into; }

HeldLogLines::Hold::~Hold() { wallHeldLogLines = previous; }

void HeldLogLines::Add(vtl::LogLevel level, std::string line) { lines.emplace_back(level, std::move(line)); }

// Goes straight to the application log and not through WallLog, so a live Hold does not catch the
// lines again.
void HeldLogLines::Write()
{
    auto& log = vtl::AppLogger::inst();
    for (const auto& [level, line] : lines)
        log.log(level, line);
    lines.clear();
}

PerimeterCreator::PerimeterCreator(const OffsetCornerParams& corner, bool limitSelfOverlap_, double overlapFactor_,
                                   bool inward_)
    : limitSelfOverlap(limitSelfOverlap_)
    , overlapFactor(overlapFactor_)
    , offsetParams(ToOffsetParams(corner))
    , inward(inward_)
{
    // The negated range test also rejects a NaN factor; the slack lets rounding at 0 and 1 pass.
    if (!(overlapFactor >= 0 - 1e-12 && overlapFactor <= 1 + 1e-12))
        throw std::logic_error("Invalid acceptable self overlapping factor, 0 <= overlapFactor <= 1 is valid.");
    // The two-step offset then equals the single one.
    if (std::fabs(overlapFactor - 1) <= 1e-12)
        limitSelfOverlap = false;
}

void PerimeterCreator::Create(const Polylines& outline, double width, double distance, Polylines& out) const
{
    if (!limitSelfOverlap) {
        double c = 0.5 * width + distance;
        if (inward) {
            c = -c;
            WallLog(vtl::LogLevel::info, vtl::common::format("PerimeterCreator::Create: inward offset: {}", c));
        }
        additiveutils::Offset(outline, c, offsetParams, out);
        return;
    }
    // The two steps add up to the centre line: a - b = distance + width / 2. With width 1,
    // distance 0 and factor 0.5, a is 0.75 and b is 0.25: shrinking by 0.75 wipes out parts
    // narrower than 1.5, and what survives grows back by 0.25 to end 0.5 inside the outline.
    const double f = overlapFactor;
    const double a = distance + width - 0.5 * f * width;
    const double b = 0.5 * (1 - f) * width;
    if (inward)
        additiveutils::OffsetTwice(outline, -a, b, offsetParams, out);
    else
        additiveutils::OffsetTwice(outline, a, -b, offsetParams, out);
}

void PerimeterCreator::CreateInner(const Polylines& outline, double width, double distance, Polylines& out) const
{
    WallLog(vtl::LogLevel::info,
            vtl::common::format("PerimeterCreator::CreateInner: width: {}, distance: {}", width, distance));
    // Inward, the region begins past the full width, not at the centre line. Otherwise the outline
    // moves by distance alone and width only reaches the log.
    if (inward) {
        const double o = -distance - width;
        WallLog(vtl::LogLevel::info, vtl::common::format("PerimeterCreator::CreateInner: offset: {}", o));
        additiveutils::Offset(outline, o, offsetParams, out);
        return;
    }
    if (std::fabs(distance) <= 1e-16)
        out = outline;
    else
        additiveutils::Offset(outline, distance, offsetParams, out);
}

Wall::Wall(const WallParams& params_) : params(params_)
{
    // Without a wall the region inside the walls has no innermost wall to
    // start from.
    if (params.wallCount == 0)
        throw std::logic_error("Invalid wall count 0: an island needs at least one wall");
}

double Wall::WallWidth(std::uint64_t k) const
{
    return k == 0 ? params.outerWallWidth : params.wallWidth;
}

double Wall::WallDistance(std::uint64_t k) const
{
    // Walls sit edge to edge: with distance 0, outer width 0.6 and wall width 0.4, walls 0, 1 and
    // 2 start at 0, 0.6 and 1.0. For k = 0 the unsigned k - 1 below would wrap around.
    if (k == 0)
        return params.distance;
    return params.distance + params.outerWallWidth + double(k - 1) * params.wallWidth;
}

void Wall::InnerContour(const Polylines& outline, Polylines& out) const
{
    // The constructor refuses 0 walls, so n - 1 cannot wrap. The offset spans the full wall count,
    // even where Perimeters stops early for lack of room.
    const std::uint64_t n = params.wallCount;
    const PerimeterCreator creator(params.cornerParams, params.limitSelfOverlap, params.overlapFactor, true);
    creator.CreateInner(outline, WallWidth(n - 1), WallDistance(n - 1), out);
}

void Wall::CreateWalls(const Island& island, Layer& layer)
{
    CreatePerimeters(island);
    SortPerimeters(layer.EndPoint());
    CreatePath(layer);
}

void Wall::CreateWalls(std::vector<Polylines> perimeters, Layer& layer)
{
    m_perimeters = std::move(perimeters);
    // SortPerimeters returns early when there are no rings, so without clearing, CreatePath would
    // print the previous island's rings again.
    m_sortedPerimeters.clear();
    m_sortedWallIndices.clear();
    SortPerimeters(layer.EndPoint());
    CreatePath(layer);
}

void Wall::CreatePerimeters(const Island& island)
{
    m_perimeters.clear();
    m_sortedPerimeters.clear();
    m_sortedWallIndices.clear();
    m_perimeters = Perimeters(island);
}

std::vector<Polylines> Wall::Perimeters(const Island& island) const
{
    std::vector<Polylines> perimeters;
    // Built before the early return, so a bad factor fails for every island.
    const PerimeterCreator creator(params.cornerParams, params.limitSelfOverlap, params.overlapFactor, true);
    if (island.empty())
        return perimeters;
    const std::uint64_t n = params.wallCount;
    perimeters.resize(n);
    for (std::uint64_t k = 0; k < n; ++k) {
        // Each wall is offset from the island outline itself, not from the wall before it, so
        // rounding does not build up.
        creator.Create(island, WallWidth(k), WallDistance(k), perimeters[k]);
        // A wall that finds no room ends the list.
        if (perimeters[k].empty()) {
            perimeters.resize(k);
            break;
        }
    }
    DropStrayPerimeters(perimeters);
    // Dropping strays can empty a wall in the middle. The list is cut there: ring counts 2, 0, 1
    // keep wall 0 alone.
    const auto empty = std::find_if(perimeters.begin(), perimeters.end(), [](const auto& w) { return w.empty(); });
    perimeters.erase(empty, perimeters.end());
    return perimeters;
}

void Wall::SortPerimeters(const cadcam::TPoint2d<double>& startPoint)
{
    if (m_perimeters.empty())
        return;
    const PathSorting sorting(1, true, true);
    PolylineOrder order;
    sorting.Sort(m_perimeters, true, startPoint, order, m_sortedPerimeters);
    m_sortedWallIndices.clear();
    m_sortedWallIndices.reserve(order.size());
    // The group is the wall's index in m_perimeters. This list runs parallel to
    // m_sortedPerimeters, and CreatePath uses it to choose the width of ring i.
    for (const auto& [group, index] : order)
        m_sortedWallIndices.push_back(group);
}

void Wall::CreatePath(Layer& layer) const
{
    if (m_sortedPerimeters.empty())
        return;
    layer.Paths().reserve(layer.Paths().size() + m_sortedPerimeters.size());
    const PathCreator outerCreator(params.pathCreationParams, params.pathFilterParams);
    const PathCreator innerCreator(params.pathCreationParams, params.pathFilterParams);
    const LinkCreator linkCreator(params.linkParams);
    WallLog(vtl::LogLevel::info, vtl::common::format("Wall::CreatePath: outer wall width: {}, wall width: {}",
                                                         params.outerWallWidth, params.wallWidth));
    for (std::size_t i = 0; i < m_sortedPerimeters.size(); ++i) {
        const auto& centreLine = m_sortedPerimeters[i];
        if (centreLine.IsEmpty())
            continue;
        const bool outer = m_sortedWallIndices[i] == 0;
        const double width = outer ? params.outerWallWidth : params.wallWidth;
        const PathAttributes attributes{0, width, std::int64_t(m_sortedWallIndices[i])};
        Path path = (outer ? outerCreator : innerCreator).Create(attributes, centreLine, width, layer.Thickness());
        // Tested before the link is added, so that no link leads to a path that is not printed.
        if (path.IsEmpty())
            continue;
        linkCreator.AddLink(centreLine.GetStartPoint(), layer);
        layer.Paths().push_back(std::move(path));
    }
}

} // namespace additive
