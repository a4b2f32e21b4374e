/*
 * Searches the grid for a cheap curve between two columns and thins it to its corners. findPath
 * runs a best-first search over cells that pass isFree and prices every move with stepCost, which
 * asks clearance how near the bad cells are. The chain found goes through compressPath, where
 * rdpRecursive picks the corners and fixColumns evens out the columns. The grid is held by
 * reference, so it must outlive the planner. Clearances are cached on first use, even from const
 * methods, so a cell changed later keeps its old distance and concurrent calls on one planner
 * write shared memory.
 */
#include "plugins/taskdata/model/LinePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

constexpr double kNoObstacle = std::numeric_limits<double>::max();
// Distances are never negative, so this marks an empty cache slot without clashing with a stored
// result.
constexpr double kUnknown = -1.0;

}  // namespace

LinePlanner::LinePlanner(const OptimizeGrid& grid, GridShape shape, double safetyLevel)
    : m_grid(grid), m_shape(shape)
{
    // Both steps are used as divisors or sizes below and in the other methods, so they are checked
    // before the first division.
    if (shape.xBlockStep <= 0 || shape.yResolution <= 0 || shape.xMax < 0)
        throw std::invalid_argument("the turn curve planner needs a positive column step and angle resolution");
    // A NaN would pass through the clamp unchanged, and its conversion to int is undefined.
    if (!std::isfinite(safetyLevel))
        throw std::invalid_argument("the planner's clearance is not a number");
    safetyLevel = std::clamp(safetyLevel, 0.0, 1.0);
    // The radius is truncated: level 0 gives radius 2 and weight 0.5, level 0.5 gives int(3.5) = 3
    // and 1.75, level 1 gives 5 and 3.
    m_safetyRadius = int(2 + 3 * safetyLevel);
    m_safetyWeight = 0.5 + 2.5 * safetyLevel;
    // With xMax 10 and step 3 this is 10 / 3 + 1 = 4 columns, 0 to 3, matching the range that
    // isFree accepts.
    const std::size_t columns = std::size_t(shape.xMax / shape.xBlockStep) + 1;
    m_clearanceCache.assign(columns * std::size_t(shape.yResolution + 1), kUnknown);
}

// Cells outside the grid count as not bad here but as not free in isFree: the border cannot be
// entered, yet it does not push the curve away.
bool LinePlanner::cellBad(int x, int y) const
{
    // A grid smaller than its shape (not yet calculated) has no bad cells.
    if (x < 0 || y < 0 || std::size_t(x) >= m_grid.size() || std::size_t(y) >= m_grid[x].size())
        return false;
    return !m_grid[x][y].isFree();
}

bool LinePlanner::isFree(int x, int y) const
{
    const int lastColumn = m_shape.xMax / m_shape.xBlockStep;
    if (x < 0 || x > lastColumn || y < 0 || y > m_shape.yResolution)
        return false;
    // Goes back one column at most. With a single column this asks for column -1 and gets false.
    if (x == lastColumn)
        return isFree(x - 1, y);
    if (std::size_t(x) >= m_grid.size() || std::size_t(y) >= m_grid[x].size())
        return false;
    return m_grid[x][y].isFree();
}

double LinePlanner::clearance(GridPos p) const
{
    const int lastColumn = m_shape.xMax / m_shape.xBlockStep;
    // Positions outside the shape are still computed, but they have no slot in the cache.
    const bool cached = p.x >= 0 && p.x <= lastColumn && p.y >= 0 && p.y <= m_shape.yResolution;
    const std::size_t slot = cached ? std::size_t(p.x) * std::size_t(m_shape.yResolution + 1) + std::size_t(p.y) : 0;
    if (cached && m_clearanceCache[slot] != kUnknown)
        return m_clearanceCache[slot];

    // Differs from lastColumn when xMax is a multiple of the step: xMax 9 and step 3 give 2 here
    // but 3 above, which keeps the additional last column out of the scan.
    const int maxX = (m_shape.xMax - 1) / m_shape.xBlockStep;
    const int r = m_safetyRadius;
    double minDistance = kNoObstacle;
    for (int dx = -r; dx <= r; ++dx) {
        for (int dy = -r; dy <= r; ++dy) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (x < 0 || x > maxX || y < 0 || y > m_shape.yResolution || !cellBad(x, y))
                continue;
            // The window is a square that includes the position itself, so a bad cell has
            // clearance 0 and, with radius 2, a corner cell counts at about 2.83.
            minDistance = std::min(minDistance, std::sqrt(double(dx * dx + dy * dy)));
        }
    }
    if (cached)
        m_clearanceCache[slot] = minDistance;
    return minDistance;
}

int LinePlanner::stepDirection(GridPos a, GridPos b)
{
    // Tested first, so two equal positions count as vertical.
    if (a.x == b.x)
        return 1;
    if (a.y == b.y)
        return 0;
    return 2;
}

double LinePlanner::stepCost(int previousDirection, GridPos a, GridPos b) const
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // At weight 1 a straight step costs 1 and a diagonal one about 1.41. A change of direction
    // adds 0.1, and with safety weight 0.5 a clearance of 1 adds 0.5, a clearance of 2 just 0.125.
    double cost = m_weight * std::sqrt(dx * dx + dy * dy);
    if (stepDirection(a, b) != previousDirection)
        cost += 0.1;
    const double c = clearance(b);
    if (c != kNoObstacle)
        cost += m_safetyWeight / (c * c);
    return cost;
}

std::vector<GridPos> LinePlanner::findPath(int start, int goal, int rows) const
{
    const int lastColumn = m_shape.xMax / m_shape.xBlockStep;
    const int height = m_shape.yResolution + 1;
    // A step gains at most one column and costs at least 1, so this estimate never exceeds the
    // true remaining cost. Lowering m_weight below 1 would break that.
    const auto h = [goal](GridPos p) { return double(std::abs(goal - p.x)); };
    const double mid = rows / 2.0;

    // Every position the search can reach passes isFree, so it lies inside
    // the columns 0..lastColumn and rows 0..yResolution.
    struct Node {
        double cost = 0;
        // Direction 0 means horizontal, so a curve that leaves its start horizontally pays no turn
        // surcharge.
        int direction = 0;
        GridPos from{-1, -1};
        double priority = 0;  // of its latest push
        bool seen = false;
    };
    std::vector<Node> nodes(std::size_t(lastColumn + 1) * std::size_t(height));
    const auto node = [&](GridPos p) -> Node& { return nodes[std::size_t(p.x) * std::size_t(height) + std::size_t(p.y)]; };

    struct Entry {
        double priority;
        GridPos pos;
    };
    // A priority_queue puts its largest element on top; the reversed comparison brings up the
    // lowest priority.
    const auto later = [](const Entry& a, const Entry& b) { return a.priority > b.priority; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> frontier(later);

    for (int r = 0; r < rows; ++r) {
        if (!isFree(start, r))
            continue;
        const GridPos seed{start, r};
        // The small term favours start rows near the middle among equals: with 51 rows, row 25
        // gets 0.0005 and row 0 gets 0.0255. It enters the priority but not the cost.
        const double priority = std::abs(goal - start) + std::abs(r - mid) * 0.001;
        // A start cell names itself as its predecessor, which is where the walk back ends.
        node(seed) = {0, 0, seed, priority, true};
        frontier.push({priority, seed});
    }

    std::optional<GridPos> reached;
    // No step leads to a lower column, so the path never runs backwards and a goal left of the
    // start yields an empty path.
    const GridPos steps[] = {{1, 0}, {1, 1}, {1, -1}, {0, 1}, {0, -1}};
    while (!frontier.empty()) {
        const Entry entry = frontier.top();
        frontier.pop();
        const GridPos current = entry.pos;
        const Node& here = node(current);
        // A later, cheaper push of the same position was expanded already; a
        // second expansion with the same cost cannot improve anything.
        if (entry.priority > here.priority)
            continue;
        // Tested when a cell is taken out, not when it is pushed, so a cheaper way still waiting
        // in the queue is taken first. Any row of the goal column will do.
        if (current.x == goal) {
            reached = current;
            break;
        }
        for (const GridPos step : steps) {
            const GridPos n{current.x + step.x, current.y + step.y};
            if (!isFree(n.x, n.y))
                continue;
            const double cost = here.cost + stepCost(here.direction, current, n);
            Node& next = node(n);
            // The seen flag is needed because an untouched node also has cost 0, which no new cost
            // could undercut.
            if (!next.seen || cost < next.cost) {
                next = {cost, stepDirection(current, n), current, cost + h(n), true};
                frontier.push({next.priority, n});
            }
        }
    }
    if (!reached)
        return {};

    std::vector<GridPos> path{*reached};
    for (GridPos p = *reached; !(node(p).from == p);) {
        p = node(p).from;
        path.push_back(p);
        // A loop among the predecessors would otherwise make this walk endless.
        if (path.size() > nodes.size())
            throw std::logic_error("the planner's path does not end at a start cell");
    }
    std::reverse(path.begin(), path.end());
    return compressPath(path);
}

bool LinePlanner::segmentBlocked(GridPos a, GridPos b) const
{
    // A line may not come as close to bad cells as its nearer end, capped by the weight. With end
    // clearances 3 and 2 and weight 1.75, cells at clearance 1 or 1.41 block it; an equal
    // clearance blocks too.
    const double dynamicClearance = std::min({clearance(a), clearance(b), m_safetyWeight});
    int x = a.x;
    int y = a.y;
    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // Integer line walk: the error term decides whether the next cell moves in x, in y or in both.
    // The two end cells are not tested themselves.
    int error = dx - dy;
    while (!(x == b.x && y == b.y)) {
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
        if (x == b.x && y == b.y)
            break;
        if (clearance({x, y}) <= dynamicClearance)
            return true;
    }
    return false;
}

double LinePlanner::perpendicularDistance(GridPos p, GridPos a, GridPos b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Without a direction there is no line, and the division below would be by zero.
    if (dx == 0 && dy == 0)
        return std::hypot(double(p.x - a.x), double(p.y - a.y));
    return std::abs(dx * (p.y - a.y) - (p.x - a.x) * dy) / std::sqrt(dx * dx + dy * dy);
}

void LinePlanner::rdpRecursive(const std::vector<GridPos>& path, std::size_t i, std::size_t j,
                               std::vector<bool>& keep) const
{
    // Unlike the usual tolerance test, a span is split while its straight line is blocked, however
    // far the positions in between lie from it.
    if (i + 1 >= j || !segmentBlocked(path[i], path[j]))
        return;
    std::size_t k = (i + j) / 2;
    double best = 0;
    for (std::size_t m = i + 1; m < j; ++m) {
        const double distance = perpendicularDistance(path[m], path[i], path[j]);
        if (distance > best) {
            best = distance;
            k = m;
        }
    }
    // The positions lie on the line already, so a split would add no corner.
    if (best < 1e-6)
        return;
    keep[k] = true;
    rdpRecursive(path, i, k, keep);
    rdpRecursive(path, k, j, keep);
}

void LinePlanner::fixColumns(std::vector<GridPos>& path)
{
    if (path.size() < 2)
        return;
    std::size_t it = 1;
    // The first and last pairs stay untouched. Columns 0, 2, 2, 3 lose the second 2 and become 0,
    // 2, 3; columns 0, 2, 2, 5 become 0, 2, 3, 5.
    while (it + 2 < path.size()) {
        if (path[it].x != path[it + 1].x) {
            ++it;
            continue;
        }
        if (path[it + 2].x == path[it + 1].x + 1) {
            // The index stays, so the same position is compared with its new neighbour.
            path.erase(path.begin() + std::ptrdiff_t(it + 1));
        } else {
            path[it + 1].x += 1;
            ++it;
        }
    }
}

std::vector<GridPos> LinePlanner::compressPath(const std::vector<GridPos>& path) const
{
    if (path.size() <= 2)
        return path;
    std::vector<bool> keep(path.size(), false);
    // rdpRecursive marks inner positions only, so the ends are kept from here.
    keep.front() = keep.back() = true;
    rdpRecursive(path, 0, path.size() - 1, keep);
    std::vector<GridPos> compressed;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (keep[i])
            compressed.push_back(path[i]);
    }
    fixColumns(compressed);
    return compressed;
}

}  // namespace plugin::taskdata
