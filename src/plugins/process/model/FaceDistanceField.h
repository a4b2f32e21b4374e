#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <queue>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

class BRepClass_FaceExplorer;
class GeomAdaptor_Surface;
class GeomAPI_ProjectPointOnCurve;

namespace plugin::process {

// A node or a cell of the parameter grid: node (uidx, vidx) lies at
// (uidx * h, vidx * h).
struct GridPoint
{
    std::int32_t uidx = 0;
    std::int32_t vidx = 0;
    bool operator==(const GridPoint& other) const { return uidx == other.uidx && vidx == other.vidx; }
};

// The identity hashes of the two indices combined by exclusive or would
// give a grid of n nodes only about sqrt(n) distinct values and turn every
// set operation into a walk along one long bucket: the indices are mixed
// first.
struct GridPointHash
{
    std::size_t operator()(const GridPoint& p) const
    {
        std::uint64_t x = (std::uint64_t(std::uint32_t(p.uidx)) << 32) | std::uint32_t(p.vidx);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return std::size_t(x);
    }
};

using GridPointSet = std::unordered_set<GridPoint, GridPointHash>;

struct TrialPoint
{
    std::int32_t uidx = 0;
    std::int32_t vidx = 0;
    double value = 0;
};

// Memory for the tables of a fine grid, which run to tens of megabytes: a
// block that large is mapped on its own and asked for huge pages, so that
// filling it takes a page fault every 2 MB instead of every 4 kB (on a
// million nodes a tenth of the faults). Smaller blocks come from the heap.
void* allocateTable(std::size_t bytes);
void releaseTable(void* block, std::size_t bytes) noexcept;

template <typename T>
struct TableAllocator
{
    using value_type = T;
    TableAllocator() = default;
    template <typename U>
    TableAllocator(const TableAllocator<U>&) noexcept
    {
    }
    // A cell made without a value keeps the table's zero bytes: a fill of
    // zeros then writes nothing, and a large table's pages are not touched
    // before the solver reaches their nodes.
    template <typename U>
    void construct(U* cell)
    {
        if constexpr (std::is_trivially_default_constructible_v<U>)
            ::new (static_cast<void*>(cell)) U;
        else
            ::new (static_cast<void*>(cell)) U();
    }
    template <typename U, typename... Args>
    void construct(U* cell, Args&&... args)
    {
        ::new (static_cast<void*>(cell)) U(std::forward<Args>(args)...);
    }
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateTable(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { releaseTable(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const TableAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A table over an inclusive index rectangle, rows of constant v one after
// another. Sizes are 64-bit: the counts of a fine grid overflow 32 bits.
template <typename T>
class Grid
{
public:
    // std::vector<bool> packs bits; a byte per cell keeps references plain.
    using Cell = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;

    Grid() = default;
    Grid(std::int32_t imin, std::int32_t jmin, std::int32_t imax, std::int32_t jmax, T fill)
        : imin(imin), jmin(jmin), imax(imax), jmax(jmax), nu(std::int64_t(imax) - imin + 1),
          nv(std::int64_t(jmax) - jmin + 1), cells(makeCells(std::size_t(nu * nv), Cell(fill)))
    {
    }

    // Every cell zero bytes, pages untouched until written. A record with
    // padding cannot be passed as a fill and tested for zeros: its padding
    // is whatever the stack held, and the whole table would be written.
    Grid(std::int32_t imin, std::int32_t jmin, std::int32_t imax, std::int32_t jmax)
        : imin(imin), jmin(jmin), imax(imax), jmax(jmax), nu(std::int64_t(imax) - imin + 1),
          nv(std::int64_t(jmax) - jmin + 1), cells(std::size_t(nu * nv))
    {
        static_assert(std::is_trivially_default_constructible_v<Cell> && std::is_trivially_copyable_v<Cell>);
    }

    bool contains(std::int32_t i, std::int32_t j) const { return i >= imin && i <= imax && j >= jmin && j <= jmax; }
    std::size_t index(std::int32_t i, std::int32_t j) const
    {
        return std::size_t(std::int64_t(i) - imin + nu * (std::int64_t(j) - jmin));
    }
    Cell& at(std::int32_t i, std::int32_t j) { return cells[index(i, j)]; }
    const Cell& at(std::int32_t i, std::int32_t j) const { return cells[index(i, j)]; }
    // `fallback` for indices outside the ranges.
    Cell get(std::int32_t i, std::int32_t j, Cell fallback) const { return contains(i, j) ? at(i, j) : fallback; }

    std::int32_t imin = 0, jmin = 0, imax = -1, jmax = -1;
    std::int64_t nu = 0, nv = 0;
    std::vector<Cell, TableAllocator<Cell>> cells;

private:
    static std::vector<Cell, TableAllocator<Cell>> makeCells(std::size_t count, const Cell& fill)
    {
        if constexpr (std::is_trivially_default_constructible_v<Cell> && std::is_trivially_copyable_v<Cell>) {
            unsigned char bytes[sizeof(Cell)];
            std::memcpy(bytes, &fill, sizeof(Cell));
            if (std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; }))
                return std::vector<Cell, TableAllocator<Cell>>(count);
        }
        return std::vector<Cell, TableAllocator<Cell>>(count, fill);
    }
};

struct MetricRecord
{
    double E = 0, F = 0, G = 0;
    double a11 = 0, a12 = 0, a22 = 0;
    double c1 = 0, c2 = 0, c3 = 0;
    bool valid = false;
    // det = E G - F^2 is 0 (or not a number): the node cannot be updated.
    bool singular = false;
};

// What one stencil's update reads of a node's metric: the quadratic's
// coefficients and the spatial lengths of the steps along its two
// directions.
struct StencilMetric
{
    double c1, c2, c3;
    double lengthA, lengthB;
};

// The per-node cache of both stencils, filled from one evaluation of the
// surface's derivatives the first time the node is updated: each field the
// axis stencil's, then the diagonal one's, so that a pair is one aligned
// load into the two lanes that solve both stencils at once.
// Without member initializers: a table of them starts as zero bytes, not
// written cell by cell. The record's state lies in the axis stencil's
// first length, the spatial length of a step along u: 0 (the table's zero
// bytes) not filled yet, below 0 singular, above 0 regular. A state byte
// of its own would make the record 88 bytes, three cache lines for a
// quarter of the nodes, where 80 bytes take two for every node.
struct alignas(16) NodeMetric
{
    double c1[2], c2[2], c3[2], lengthA[2], lengthB[2];
    StencilMetric stencil(bool diagonal) const
    {
        const int k = diagonal ? 1 : 0;
        return {c1[k], c2[k], c3[k], lengthA[k], lengthB[k]};
    }
    void set(bool diagonal, const StencilMetric& m)
    {
        const int k = diagonal ? 1 : 0;
        c1[k] = m.c1;
        c2[k] = m.c2;
        c3[k] = m.c3;
        lengthA[k] = m.lengthA;
        lengthB[k] = m.lengthB;
    }
    // On the bits, an integer test each: a regular length is a positive
    // number (its surface's E G - F^2 is not 0, so E is above 0), the table's
    // zero bytes are +0 and the mark of a singular one is negative.
    bool filled() const { return std::bit_cast<std::int64_t>(lengthA[0]) != 0; }
    bool singular() const { return std::bit_cast<std::int64_t>(lengthA[0]) < 0; }
    void setSingular() { lengthA[0] = -1; }
};
static_assert(sizeof(NodeMetric) == 80);

// The distance, measured on the surface, of every node of a grid over the
// face's parameter rectangle from the face's boundary edges: positive inside
// the face, 0 on the boundary, negative just outside it. The seeds sit on
// the nodes around each edge; the solvers spread them by the eikonal update
// in the surface's metric. Nodes outside the face (and those whose metric is
// singular) stay unreached at Unreached, so holes and the margin carry no
// distance.
class EikonalBase
{
public:
    static constexpr double Unreached = 1e10;
    // About 1.4 GB of grid and metric tables.
    static constexpr std::int64_t MaxNodes = std::int64_t(1) << 23;

    // std::invalid_argument for a tolerance that is not a finite number
    // above 0; std::runtime_error when it gives no usable grid step.
    EikonalBase(double tolerance, const TopoDS_Face& face);
    virtual ~EikonalBase();

    // Builds the grid (std::runtime_error past MaxNodes) and seeds the
    // accepted nodes from the face's edges.
    void initAcceptedSet();

    // The points of the edge's curve on the face at which its nodes are
    // seeded: both ends and about one every 0.9 h between them.
    std::vector<gp_Pnt2d> edgeSamples(const TopoDS_Edge& edge) const;
    static GridPoint cornerIndex(double u, double v, int k, double h);
    gp_Pnt2d cornerPoint(double u, double v, int k) const;
    GridPoint cornerIndex(double u, double v, int k) const { return cornerIndex(u, v, k, h); }

    // The metric records of a node for the two stencils.
    MetricRecord axisMetric(const GridPoint& node) const;
    MetricRecord diagonalMetric(const GridPoint& node) const;
    double axisUpdate(const GridPoint& node);
    double diagonalUpdate(const GridPoint& node);
    double axisUpdateEuclid(const GridPoint& node) const;
    double diagonalUpdateEuclid(const GridPoint& node) const;
    // The combined candidate of the two stencils.
    double candidate(const GridPoint& node);

    double getH() const { return h; }
    const Grid<double>& getGrid() const { return grid; }
    // The node is in the accepted set.
    bool isAccepted(std::int32_t i, std::int32_t j) const { return accepted.get(i, j, 0) != 0; }
    double value(std::int32_t i, std::int32_t j) const { return grid.get(i, j, Unreached); }
    void setUseMin(bool on) { useMin = on; }
    void setUseMetric(bool on) { useMetric = on; }

protected:
    void initEdge(const TopoDS_Edge& edge);
    // `projection` holds the edge's 3D curve over its range.
    void initPoint(const gp_Pnt2d& p2, GeomAPI_ProjectPointOnCurve& projection, const GridPoint& node);
    // The node lies outside the face; classified once per node.
    bool isOut(const GridPoint& node);
    // Classifies the nodes by rows against the outline's polygon, leaving
    // those near it to the exact classifier: one exact classification per
    // node would cost far more than the whole propagation.
    void classifyNodes();
    void logGrid(const char* header) const;
    // The node's cached metric, filled on the first call.
    const NodeMetric& nodeMetric(const GridPoint& node);
    double stencilAt(const double (&values)[8], const NodeMetric& m, bool diagonal) const;
    // The smaller of the two stencils' updates, both solved at once.
    double bothStencils(const double (&values)[8], const NodeMetric& m) const;
    // Both stencils' candidates from one read of the neighbours and metric.
    void metricUpdates(const GridPoint& node, double& axis, double& diagonal);
    // Calls `visit`(i, j) for every accepted node in grid order.
    template <typename Visit>
    void forEachAccepted(Visit&& visit) const
    {
        for (std::int32_t j = accepted.jmin; j <= accepted.jmax; ++j)
            for (std::int32_t i = accepted.imin; i <= accepted.imax; ++i)
                if (accepted.at(i, j))
                    visit(i, j);
    }

    double h = 0;
    Grid<double> grid;
    double tolerance = 0;
    bool useMin = true;
    // The metric of a plane is the same at every node, that of a cylinder
    // the same along each column; the table then holds one record, or one
    // a column, and its pages are not filled for nothing.
    enum MetricSpread : unsigned char { Constant, ByColumn, ByNode };
    MetricSpread metricSpread = ByNode;
    Grid<NodeMetric> metrics;
    bool useMetric = true;
    const TopoDS_Face& face;
    Handle(Geom_Surface) surface;
    // The accepted set as a flag per node: membership is one load, and
    // accepting a node allocates nothing.
    Grid<bool> accepted;
    // The seeded nodes in grid order, where the solvers start.
    std::vector<GridPoint> seeds;
    // How a node lies against the face: Unclassified, Inside or Outside as
    // the outline's polygon tells it, or the exact classifier's verdict.
    enum State : unsigned char { Unclassified, Inside, Outside, ExactIn, ExactOn, ExactOut };
    Grid<unsigned char> states;

private:
    // The face's edges as the classifier walks them, gathered once for all
    // the nodes it classifies.
    std::unique_ptr<BRepClass_FaceExplorer> explorer;
    // The surface's derivatives at the nodes: the adaptor keeps the
    // polynomial of the B-spline patch last evaluated, which the next node
    // nearly always shares.
    std::unique_ptr<GeomAdaptor_Surface> evaluator;
    // The same derivatives on a polynomial B-spline, to the last bit, with
    // the work that depends on one grid line only done once per line; empty
    // for other surfaces.
    struct LineDerivatives;
    std::unique_ptr<LineDerivatives> lines;
    // The exact classifier's verdict on the node's parameter point, asked
    // once per node.
    State exactState(const GridPoint& node);
    void metricRecords(const GridPoint& node, MetricRecord& axis, MetricRecord& diagonal) const;
    void fillNodeMetric(NodeMetric& cached, const GridPoint& at);
    // The records of the run of nodes in the node's row that it shares
    // with its neighbours, those of them not filled yet; only where the
    // line derivatives cover the node.
    void fillMetricRun(const GridPoint& at);
    // The node's eight neighbours, unreached ones (and those beyond the
    // grid) at Unreached: left, right, down, up, then low left, up right,
    // low right, up left.
    void neighbourValues(const GridPoint& node, double (&values)[8]) const;
    double stencilUpdate(double a, int sideA, double b, int sideB, const StencilMetric& m, double h2) const;
    double metricUpdate(const GridPoint& node, bool diagonal);
};

// The fast marching order: the trial nodes in a heap, smallest value first;
// an entry outdated by a lower value is dropped when it comes to the top.
class FastMarching : public EikonalBase
{
public:
    FastMarching(double tolerance, const TopoDS_Face& face, std::uint32_t partId = 0);

    void solve();
    void initTrialSet();
    void propagate();
    void update(const GridPoint& node);
    void relax(const GridPoint& node, double value);

    void dumpAcceptedSet() const;
    void dumpTrialSet() const;
    void logFinalHeader() const;
    void previewAcceptedSet();
    void previewTrialSet();

    std::size_t trialCount() const { return trial.size(); }
    // How many popped entries were dropped as outdated.
    std::uint64_t skippedEntries() const { return skipped; }

private:
    struct Later
    {
        bool operator()(const TrialPoint& a, const TrialPoint& b) const { return a.value > b.value; }
    };

    std::uint32_t partId;
    std::priority_queue<TrialPoint, std::vector<TrialPoint>, Later> trial;
    std::vector<gp_Pnt> positiveAccepted, otherAccepted, trialPoints;
    std::uint64_t skipped = 0;
};

// A first-in-first-out queue of nodes in one ring of a power of two
// entries, doubled when full. The sweep takes and appends millions of
// entries a solve: a ring costs a mask per access, where a deque checks
// its block at each end, finds a place by two loads, and allocates and
// frees a block every 64 entries.
class NodeQueue
{
public:
    bool empty() const { return head == tail; }
    std::size_t size() const { return std::size_t(tail - head); }
    const GridPoint& front() const { return ring[std::size_t(head) & mask]; }
    // The entry `k` places behind the front; k < size().
    const GridPoint& operator[](std::size_t k) const { return ring[std::size_t(head + k) & mask]; }
    void pop_front() { ++head; }
    void push_back(const GridPoint& node)
    {
        if (tail - head == ring.size()) [[unlikely]]
            grow();
        ring[std::size_t(tail) & mask] = node;
        ++tail;
    }
    void clear() { head = tail = 0; }

private:
    void grow()
    {
        std::vector<GridPoint> larger(ring.empty() ? std::size_t(1024) : 2 * ring.size());
        for (std::size_t k = 0; k < size(); ++k)
            larger[k] = (*this)[k];
        tail -= head;
        head = 0;
        ring.swap(larger);
        mask = ring.size() - 1;
    }

    std::vector<GridPoint> ring;
    std::size_t mask = 0;
    std::uint64_t head = 0, tail = 0;
};

// The sweeping order: a first-in-first-out queue of nodes whose neighbours
// changed; a lock table keeps a node from waiting twice.
class FastSweeping : public EikonalBase
{
public:
    FastSweeping(double tolerance, const TopoDS_Face& face);

    void solve();
    // The sweep from seeds already in place: the lock table, the queue and
    // the sweep itself.
    void sweepFromSeeds();
    void initSweepQueue();
    void sweep();

private:
    void logQueue() const;
    void logLocks() const;

    // How many places down the queue the sweep asks for a node's tables:
    // about the visits that take as long as a fetch from memory.
    static constexpr std::size_t FetchDistance = 6;
    NodeQueue queue;
    Grid<bool> locks;
};

} // namespace plugin::process
