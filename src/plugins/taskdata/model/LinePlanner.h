#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace plugin::taskdata {

// One cell of the optimisation grid: the target of one column turned by the
// angle of one row.
struct GridBlock {
    bool reachable = true;
    bool collision = false;
    bool singular = false;

    bool isFree() const { return reachable && !collision && !singular; }
};

// Columns of rows, indexed [x][y]; always rectangular.
using OptimizeGrid = std::vector<std::vector<GridBlock>>;

struct GridPos {
    int x = 0;
    int y = 0;

    bool operator==(const GridPos&) const = default;
};

// What the planner reads of the optimisation model besides its grid.
struct GridShape {
    int xMax = 1;         // number of instructions
    int xBlockStep = 1;   // instructions per column
    int yResolution = 50; // angle steps; rows are 0..yResolution
};

// Plans a turn curve through the free cells of the grid from the first
// column to the last: an A* search that prefers straight runs and keeps away
// from bad cells, reduced to the corners the curve needs.
class LinePlanner {
public:
    // safetyLevel 0..1 widens the clearance window and raises its weight.
    LinePlanner(const OptimizeGrid& grid, GridShape shape, double safetyLevel);

    // The compressed path in column order; empty when no free path reaches
    // the goal column.
    std::vector<GridPos> findPath(int start, int goal, int rows) const;

    // The last column (xMax / xBlockStep) answers for the one before it.
    bool isFree(int x, int y) const;
    // Distance in cells to the nearest bad cell within the safety radius;
    // the largest double when there is none.
    double clearance(GridPos p) const;
    double stepCost(int previousDirection, GridPos a, GridPos b) const;
    // 1 vertical, 0 horizontal, 2 diagonal.
    static int stepDirection(GridPos a, GridPos b);
    bool segmentBlocked(GridPos a, GridPos b) const;
    static double perpendicularDistance(GridPos p, GridPos a, GridPos b);
    std::vector<GridPos> compressPath(const std::vector<GridPos>& path) const;
    // Keeps the positions (but the first and last pairs) in strictly
    // increasing columns.
    static void fixColumns(std::vector<GridPos>& path);

    int safetyRadius() const { return m_safetyRadius; }
    double safetyWeight() const { return m_safetyWeight; }

private:
    bool cellBad(int x, int y) const;
    void rdpRecursive(const std::vector<GridPos>& path, std::size_t i, std::size_t j, std::vector<bool>& keep) const;

    const OptimizeGrid& m_grid;
    GridShape m_shape;
    double m_weight = 1.0;
    int m_safetyRadius = 2;
    double m_safetyWeight = 0.5;
    // Clearance is asked for the same cells again and again; computed once.
    mutable std::vector<double> m_clearanceCache;
};

}  // namespace plugin::taskdata
