#include "qmlgui/model/MeshShapeDistance.h"

#include "visual/Mesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <ElSLib.hxx>
#include <gp_Sphere.hxx>
#include <Precision.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt2d.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_ArrayOfNodes.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <numbers>
#include <numeric>
#include <vector>

namespace vtl::gui::meshdistance {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

Point operator+(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point operator-(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point operator*(const Point& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double squared(const Point& a) { return dot(a, a); }

// A triangle, or a segment (c == b) or a point (a == b == c) of a shape.
using Tri = std::array<Point, 3>;

bool isFlat(const Tri& t)
{
    const double e = std::max({squared(t[1] - t[0]), squared(t[2] - t[1]), squared(t[0] - t[2])});
    return squared(cross(t[1] - t[0], t[2] - t[0])) <= 1e-24 * e * e;
}

Point onSegment(const Point& p, const Point& a, const Point& b)
{
    const Point ab = b - a;
    const double l = squared(ab);
    if (l <= 0)
        return a;
    return a + ab * std::clamp(dot(p - a, ab) / l, 0.0, 1.0);
}

// The nearest point of a triangle to p by its regions; the edges of one
// too flat for that.
Point onTriangle(const Point& p, const Tri& t, bool flat)
{
    const Point &a = t[0], &b = t[1], &c = t[2];
    if (flat) {
        Point best = onSegment(p, a, b);
        for (const Point& q : {onSegment(p, b, c), onSegment(p, c, a)})
            if (squared(q - p) < squared(best - p))
                best = q;
        return best;
    }
    const Point ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Point bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Point cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The nearest points of two segments.
void segmentPoints(const Point& p1, const Point& q1, const Point& p2, const Point& q2, Point& c1, Point& c2)
{
    const Point d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = squared(d1), e = squared(d2), f = dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) {
    } else if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Where the segment pq passes through the triangle, if it does.
bool segmentThrough(const Point& p, const Point& q, const Tri& t, Point& at)
{
    const Point n = cross(t[1] - t[0], t[2] - t[0]);
    const double dp = dot(p - t[0], n), dq = dot(q - t[0], n);
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq)
        return false;
    const Point x = p + (q - p) * (dp / (dp - dq));
    for (int i = 0; i < 3; ++i)
        if (dot(cross(t[(i + 1) % 3] - t[i], x - t[i]), n) < 0)
            return false;
    at = x;
    return true;
}

// The squared distance of two triangles (or segments or points), with the
// nearest points.
double triangleDistance(const Tri& a, bool aFlat, const Tri& b, bool bFlat, Point& pa, Point& pb)
{
    double best = infinity;
    const auto consider = [&](const Point& x, const Point& y) {
        const double d = squared(x - y);
        if (d < best) {
            best = d;
            pa = x;
            pb = y;
        }
    };
    for (const Point& p : a)
        consider(p, onTriangle(p, b, bFlat));
    for (const Point& p : b)
        consider(onTriangle(p, a, aFlat), p);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Point x, y;
            segmentPoints(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3], x, y);
            consider(x, y);
        }
    if (best > 0) {
        // Corners all on one side of the other's plane: no edge passes
        // through it (the heights are the ones segmentThrough takes).
        const auto oneSide = [](const Tri& corners, const Tri& t) {
            const Point n = cross(t[1] - t[0], t[2] - t[0]);
            const double h0 = dot(corners[0] - t[0], n), h1 = dot(corners[1] - t[0], n), h2 = dot(corners[2] - t[0], n);
            return (h0 > 0 && h1 > 0 && h2 > 0) || (h0 < 0 && h1 < 0 && h2 < 0);
        };
        Point x;
        if (!bFlat && !oneSide(a, b))
            for (int i = 0; i < 3; ++i)
                if (segmentThrough(a[i], a[(i + 1) % 3], b, x))
                    consider(x, x);
        if (!aFlat && !oneSide(b, a))
            for (int i = 0; i < 3; ++i)
                if (segmentThrough(b[i], b[(i + 1) % 3], a, x))
                    consider(x, x);
    }
    return best;
}

// Whether the triangles (or segments or points) lie `limit` (squared)
// apart or more along the line through their centres: a bound far cheaper
// than their distance, and near it for small triangles far apart. Pairs at
// the limit within rounding are left to the distance.
bool apartAlongCentres(const Tri& a, const Tri& b, double limit)
{
    const Point d = (b[0] + b[1] + b[2] - a[0] - a[1] - a[2]) * (1.0 / 3);
    const double squaredLength = squared(d);
    // The separation is at most the centres' distance.
    if (!(squaredLength >= limit))
        return false;
    const double gap = std::min({dot(b[0], d), dot(b[1], d), dot(b[2], d)}) -
                       std::max({dot(a[0], d), dot(a[1], d), dot(a[2], d)});
    return gap > 0 && gap * gap >= limit * squaredLength * (1 + 1e-9);
}

struct Box
{
    Point low{infinity, infinity, infinity};
    Point high{-infinity, -infinity, -infinity};
    void add(const Point& p)
    {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    void add(const Box& b)
    {
        add(b.low);
        add(b.high);
    }
};

Box boxOf(const Tri& t)
{
    Box b;
    for (const Point& p : t)
        b.add(p);
    return b;
}

double boxDistance(const Box& a, const Box& b)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double gap = std::max({a.low[k] - b.high[k], b.low[k] - a.high[k], 0.0});
        sum += gap * gap;
    }
    return sum;
}

// A triangle's plane, for a bound cheaper than the distance: what lies all
// on one side of it, at least h away, is at least h away from the triangle.
class Plane
{
public:
    Plane(const Tri& t, bool flat) : origin(t[0]), normal(cross(t[1] - t[0], t[2] - t[0]))
    {
        const double area = std::sqrt(squared(normal));
        planar = !flat && area > 0;
        if (planar)
            normal = normal * (1 / area);
    }

    // Whether the triangle r lies, by that bound, `limit` (squared) away or more.
    bool beyond(const Tri& r, double limit) const
    {
        if (!planar)
            return false;
        const double h0 = dot(r[0] - origin, normal), h1 = dot(r[1] - origin, normal), h2 = dot(r[2] - origin, normal);
        const double h = std::max(std::min({h0, h1, h2}), -std::max({h0, h1, h2}));
        return h > 0 && h * h >= limit;
    }

    // The same for the box b, by its extreme heights over the plane.
    bool beyond(const Box& b, double limit) const
    {
        if (!planar)
            return false;
        const Point centre = (b.low + b.high) * 0.5, half = (b.high - b.low) * 0.5;
        const double mid = dot(centre - origin, normal);
        const double spread =
            std::fabs(normal[0]) * half[0] + std::fabs(normal[1]) * half[1] + std::fabs(normal[2]) * half[2];
        const double h = std::max(mid - spread, -(mid + spread));
        return h > 0 && h * h >= limit;
    }

private:
    Point origin;
    Point normal;
    bool planar = false;
};

class MeshTree;

// A bounding-volume hierarchy over triangles in two flat arrays.
class Hierarchy
{
public:
    explicit Hierarchy(std::vector<Tri> tris_) : tris(std::move(tris_))
    {
        flat.resize(tris.size());
        boxes.resize(tris.size());
        for (std::size_t i = 0; i < tris.size(); ++i) {
            flat[i] = isFlat(tris[i]);
            boxes[i] = boxOf(tris[i]);
        }
        order.resize(tris.size());
        std::iota(order.begin(), order.end(), 0u);
        if (!tris.empty()) {
            nodes.reserve(tris.size() / 2 + 1);
            nodes.emplace_back();
            build(0, 0, order.size());
        }
    }

    bool empty() const { return tris.empty(); }

    // Lowers best (squared) by the triangles nearer than it to t, with the
    // nearest points.
    void nearest(const Tri& t, bool tFlat, const Box& tBox, double& best, Point& onHere, Point& onT) const
    {
        if (tris.empty())
            return;
        const Plane plane(t, tFlat);
        std::size_t stack[64];
        std::size_t depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes[stack[--depth]];
            if (boxDistance(node.box, tBox) >= best || plane.beyond(node.box, best))
                continue;
            if (node.count > 0) {
                for (std::size_t i = node.first; i < node.first + node.count; ++i) {
                    const std::uint32_t k = order[i];
                    if (boxDistance(boxes[k], tBox) >= best || plane.beyond(tris[k], best) ||
                        apartAlongCentres(tris[k], t, best))
                        continue;
                    Point x, y;
                    const double d = triangleDistance(tris[k], flat[k], t, tFlat, x, y);
                    if (d < best) {
                        best = d;
                        onHere = x;
                        onT = y;
                    }
                }
                continue;
            }
            // The nearer child is searched first.
            const std::size_t l = node.first, r = node.first + 1;
            const bool leftFirst = boxDistance(nodes[l].box, tBox) <= boxDistance(nodes[r].box, tBox);
            stack[depth++] = leftFirst ? r : l;
            stack[depth++] = leftFirst ? l : r;
        }
    }

private:
    // It walks this tree beside its own.
    friend class MeshTree;

    struct Node
    {
        Box box;
        std::size_t first = 0; // children (first, first + 1) or first triangle
        std::size_t count = 0; // triangles of a leaf, 0 for an inner node
    };

    void build(std::size_t index, std::size_t begin, std::size_t end)
    {
        Box box, centres;
        for (std::size_t i = begin; i < end; ++i) {
            box.add(boxes[order[i]]);
            centres.add((boxes[order[i]].low + boxes[order[i]].high) * 0.5);
        }
        nodes[index].box = box;
        // Median splits keep the depth within the search stack.
        if (end - begin <= 4) {
            nodes[index].first = begin;
            nodes[index].count = end - begin;
            return;
        }
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (centres.high[k] - centres.low[k] > centres.high[axis] - centres.low[axis])
                axis = k;
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(middle),
                         order.begin() + std::ptrdiff_t(end), [&](std::uint32_t a, std::uint32_t b) {
                             return boxes[a].low[axis] + boxes[a].high[axis] < boxes[b].low[axis] + boxes[b].high[axis];
                         });
        // Children side by side, so a node names them by its first.
        const std::size_t left = nodes.size();
        nodes.emplace_back();
        nodes.emplace_back();
        nodes[index].first = left;
        build(left, begin, middle);
        build(left + 1, middle, end);
    }

    std::vector<Tri> tris;
    std::vector<std::uint8_t> flat;
    std::vector<Box> boxes;
    std::vector<std::uint32_t> order;
    std::vector<Node> nodes;
};

// The search tree of a mesh's triangles in the mesh's own coordinates, made
// once per mesh: the corners in single precision, as the mesh holds them,
// each leaf's triangles side by side. Only its coarse part is made at once:
// the triangles dealt into the cells of a grid over the mesh's box, and a
// tree over the cells. A cell's own tree is made the first time a search
// comes near it, so a search near one part of a large mesh pays for
// sorting that part only.
class MeshTree
{
public:
    // The mesh must outlive the tree and stay as it is: the cells read it
    // when they are first searched.
    explicit MeshTree(const Poly_Triangulation& mesh)
    {
        const auto count = static_cast<std::size_t>(mesh.NbTriangles());
        if (count == 0)
            return;
        triCount = count;
        triangles = &mesh.Triangle(1);
        const Poly_ArrayOfNodes& nodes = StoredNodes::of(mesh);
        if (nodes.IsDoublePrecision())
            doubleNodes = &nodes.First<gp_Pnt>();
        else
            floatNodes = &nodes.First<gp_Vec3f>();
        Bounds bounds;
        for (int v = 0; v < mesh.NbNodes(); ++v)
            bounds.add(node(v));
        // About a hundred triangles to a cell on a surface, which meets
        // some 4^bits of the 8^bits cells.
        int bits = 0;
        while (bits < maxCellBits && (std::size_t(128) << (2 * bits + 2)) < count)
            ++bits;
        const std::size_t gridCells = std::size_t(1) << (3 * bits);
        // Each node's cell, and each cell's box around its nodes.
        const Grid grid(bounds, bits);
        const auto nodeCount = std::size_t(mesh.NbNodes());
        const auto nodeCell = std::make_unique_for_overwrite<std::uint16_t[]>(nodeCount);
        std::vector<Bounds> boxes(gridCells);
        for (std::size_t v = 0; v < nodeCount; ++v) {
            const auto p = node(int(v));
            const std::uint32_t cell = grid.code(p);
            nodeCell[v] = std::uint16_t(cell);
            boxes[cell].add(p);
        }
        // A triangle goes to its first corner's cell; the cell's box grows
        // by the corners that lie in others.
        std::vector<std::uint32_t> counts(gridCells, 0);
        const auto cellOf = std::make_unique_for_overwrite<std::uint16_t[]>(count);
        for (std::size_t i = 0; i < count; ++i) {
            int c[3];
            triangles[i].Get(c[0], c[1], c[2]);
            const std::uint16_t cell = nodeCell[std::size_t(c[0] - 1)];
            cellOf[i] = cell;
            ++counts[cell];
            for (int k = 1; k < 3; ++k)
                if (nodeCell[std::size_t(c[k] - 1)] != cell)
                    boxes[cell].add(node(c[k] - 1));
        }
        // The cells met, in curve order, each with its run of triangles.
        std::vector<std::uint32_t> starts(gridCells);
        std::size_t at = 0, used = 0;
        for (std::size_t c = 0; c < gridCells; ++c) {
            starts[c] = std::uint32_t(at);
            at += counts[c];
            used += counts[c] > 0;
        }
        cells = std::make_unique<Cell[]>(used);
        std::vector<Bounds> usedBoxes;
        usedBoxes.reserve(used);
        for (std::size_t c = 0, k = 0; c < gridCells; ++c)
            if (counts[c] > 0) {
                cells[k].begin = starts[c];
                cells[k].end = starts[c] + counts[c];
                usedBoxes.push_back(boxes[c]);
                ++k;
            }
        order = std::make_unique_for_overwrite<std::uint32_t[]>(count);
        for (std::size_t i = 0; i < count; ++i)
            order[starts[cellOf[i]]++] = std::uint32_t(i);
        // The tree over the cells, halved by number.
        top.nodes.reserve(2 * used - 1);
        top.nodes.emplace_back();
        halve(top.nodes, 0, 0, used, 1, [&usedBoxes](Node& node, std::size_t begin, std::size_t) {
            setBox(node, usedBoxes[begin]);
            node.first = std::uint32_t(begin);
            node.count = cellNode;
        });
    }

    // Lowers best (squared) to the distance of the nearest pair of a
    // triangle of `shape` and one of the mesh, measured as the shape's
    // triangle against the mesh's.
    void nearest(const Hierarchy& shape, double& best) const
    {
        walkPairsNearestFirst(shape, best, [&](const Hierarchy::Node& a, const Tree& tree, const Node& b) {
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i)
                pairs(shape, a, tree.tris[i], best, [&](double d) {
                    best = std::min(best, d);
                    return true;
                });
        });
    }

    // The numbers, ascending, of the mesh's triangles that some triangle of
    // `shape` comes nearer to than `reach` (by the square root of the
    // squared distance, as the nearest pair is measured).
    std::vector<std::uint32_t> near(const Hierarchy& shape, double reach) const
    {
        std::vector<std::uint32_t> out;
        // Boxes at the reach itself may still hold a pair that rounds below it.
        const double limit = reach * reach * (1 + 1e-12);
        std::vector<bool> taken(triCount);
        walkPairs(shape, limit, [&](const Hierarchy::Node& a, const Tree& tree, const Node& b) {
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
                const Stored& t = tree.tris[i];
                if (!taken[t.index])
                    pairs(shape, a, t, limit, [&](double d) {
                        if (!(std::sqrt(d) < reach))
                            return true;
                        taken[t.index] = true;
                        out.push_back(t.index);
                        return false;
                    });
            }
        });
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    // Both are written in full where they are made.
    struct Stored
    {
        std::array<std::array<float, 3>, 3> corners;
        std::uint32_t index;
        bool flat;
    };
    struct Node
    {
        float low[3], high[3];
        std::uint32_t first; // children (first, first + 1), first triangle, or the cell
        std::uint32_t count; // triangles of a leaf, 0 for an inner node, cellNode for a cell
    };
    static constexpr std::uint32_t cellNode = std::numeric_limits<std::uint32_t>::max();
    // Nodes whose children sit side by side, over triangles in leaf order.
    struct Tree
    {
        std::vector<Node> nodes;
        std::vector<Stored> tris;
    };
    // The run of `order` that falls in one cell, and its tree once made.
    struct Cell
    {
        std::uint32_t begin = 0, end = 0;
        mutable std::once_flag made;
        mutable std::unique_ptr<const Tree> tree;
    };
    struct Bounds
    {
        float low[3] = {infinityF, infinityF, infinityF}, high[3] = {-infinityF, -infinityF, -infinityF};
        void add(const std::array<float, 3>& p)
        {
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], p[std::size_t(a)]);
                high[a] = std::max(high[a], p[std::size_t(a)]);
            }
        }
    };
    // Places on a Morton curve through a grid of 2^bits cells a side over
    // the bounds.
    class Grid
    {
    public:
        Grid(const Bounds& bounds, int bits)
        {
            const float side = float(1u << bits);
            last = side - 1;
            for (int a = 0; a < 3; ++a) {
                const float extent = bounds.high[a] - bounds.low[a];
                low[a] = bounds.low[a];
                scale[a] = extent > 0 ? side / extent : 0.0f;
            }
        }
        std::uint32_t code(const std::array<float, 3>& p) const
        {
            std::uint32_t code = 0;
            for (int a = 0; a < 3; ++a) {
                // A corner that is not a number goes to the first cell.
                const float x = (p[std::size_t(a)] - low[a]) * scale[a];
                const float cell = x > 0 ? std::min(x, last) : 0.0f;
                code |= spreadBits(std::uint32_t(cell)) << a;
            }
            return code;
        }

    private:
        float low[3], scale[3], last;
    };

    // The mesh's node arrays, read in place: a call per corner through the
    // triangulation's accessors costs more than the rest of the tree's making.
    struct StoredNodes : Poly_Triangulation
    {
        static const Poly_ArrayOfNodes& of(const Poly_Triangulation& mesh) { return mesh.*(&StoredNodes::myNodes); }
    };
    // Node v (from 0) in single precision.
    std::array<float, 3> node(int v) const
    {
        if (floatNodes) {
            const gp_Vec3f& p = floatNodes[v];
            return {p.x(), p.y(), p.z()};
        }
        const gp_Pnt& p = doubleNodes[v];
        return {float(p.X()), float(p.Y()), float(p.Z())};
    }
    Stored read(std::size_t i) const
    {
        int c[3];
        triangles[i].Get(c[0], c[1], c[2]);
        Stored t;
        t.index = std::uint32_t(i);
        for (std::size_t k = 0; k < 3; ++k)
            t.corners[k] = node(c[k] - 1);
        t.flat = false;
        return t;
    }

    static Tri corners(const Stored& t)
    {
        Tri out;
        for (std::size_t k = 0; k < 3; ++k)
            out[k] = {t.corners[k][0], t.corners[k][1], t.corners[k][2]};
        return out;
    }
    static Box nodeBox(const Node& node)
    {
        Box b;
        b.low = {node.low[0], node.low[1], node.low[2]};
        b.high = {node.high[0], node.high[1], node.high[2]};
        return b;
    }
    static std::array<float, 3> centre(const Stored& t)
    {
        std::array<float, 3> c;
        for (std::size_t a = 0; a < 3; ++a)
            c[a] = (t.corners[0][a] + t.corners[1][a] + t.corners[2][a]) / 3;
        return c;
    }

    // The ten low bits of v, two zero bits between each.
    static std::uint32_t spreadBits(std::uint32_t v)
    {
        std::uint32_t x = v & 1023u;
        x = (x | x << 16) & 0x30000ffu;
        x = (x | x << 8) & 0x300f00fu;
        x = (x | x << 4) & 0x30c30c3u;
        x = (x | x << 2) & 0x9249249u;
        return x;
    }

    // Gives nodes[index] the range [begin, end): a range of at most
    // `largest` is a leaf, which leaf(node, begin, end) fills; a longer one
    // is halved by two children side by side at the end of the nodes.
    template <class Leaf>
    static void halve(std::vector<Node>& nodes, std::size_t index, std::size_t begin, std::size_t end,
                      std::size_t largest, const Leaf& leaf)
    {
        if (end - begin <= largest) {
            leaf(nodes[index], begin, end);
            return;
        }
        const std::size_t left = nodes.size();
        nodes.emplace_back();
        nodes.emplace_back();
        const std::size_t middle = begin + (end - begin) / 2;
        halve(nodes, left, begin, middle, largest, leaf);
        halve(nodes, left + 1, middle, end, largest, leaf);
        Node& node = nodes[index];
        for (int a = 0; a < 3; ++a) {
            node.low[a] = std::min(nodes[left].low[a], nodes[left + 1].low[a]);
            node.high[a] = std::max(nodes[left].high[a], nodes[left + 1].high[a]);
        }
        node.first = std::uint32_t(left);
        node.count = 0;
    }

    static void setBox(Node& node, const Bounds& b)
    {
        std::copy(b.low, b.low + 3, node.low);
        std::copy(b.high, b.high + 3, node.high);
    }

    // The tree of cell c, made when first asked for.
    const Tree& cellTree(std::uint32_t c) const
    {
        const Cell& cell = cells[c];
        std::call_once(cell.made, [&] { cell.tree = makeCellTree(cell); });
        return *cell.tree;
    }

    // The cell's triangles along a Morton curve through their centres over
    // the cell's own extent: halving a run of them halves a region of space.
    std::unique_ptr<const Tree> makeCellTree(const Cell& cell) const
    {
        const std::size_t count = cell.end - cell.begin;
        std::vector<Stored> unsorted(count);
        Bounds centres;
        for (std::size_t i = 0; i < count; ++i) {
            unsorted[i] = read(order[cell.begin + i]);
            centres.add(centre(unsorted[i]));
        }
        const Grid grid(centres, 10);
        std::vector<std::uint64_t> keys(count);
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = std::uint64_t(grid.code(centre(unsorted[i]))) << 32 | i;
        std::sort(keys.begin(), keys.end());
        auto tree = std::make_unique<Tree>();
        tree->tris.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Stored& t = tree->tris[i];
            t = unsorted[keys[i] & 0xffffffffu];
            t.flat = isFlat(corners(t));
        }
        tree->nodes.reserve(count);
        tree->nodes.emplace_back();
        halve(tree->nodes, 0, 0, count, 4, [&tris = tree->tris](Node& node, std::size_t begin, std::size_t end) {
            Bounds b;
            for (std::size_t i = begin; i < end; ++i)
                for (const auto& corner : tris[i].corners)
                    b.add(corner);
            setBox(node, b);
            node.first = std::uint32_t(begin);
            node.count = std::uint32_t(end - begin);
        });
        return tree;
    }

    // Calls g(d) with the squared distance d of the mesh's triangle s to
    // each triangle of the leaf a of `shape` that its box and the two
    // triangles' planes leave nearer than `limit` (squared, read again for
    // each), until g returns false.
    template <class G>
    static void pairs(const Hierarchy& shape, const Hierarchy::Node& a, const Stored& s, const double& limit, G&& g)
    {
        const Tri t = corners(s);
        const Box tBox = boxOf(t);
        if (boxDistance(tBox, a.box) >= limit)
            return;
        const Plane plane(t, s.flat);
        for (std::size_t j = a.first; j < a.first + a.count; ++j) {
            const std::uint32_t k = shape.order[j];
            const Tri& r = shape.tris[k];
            if (boxDistance(shape.boxes[k], tBox) >= limit || plane.beyond(r, limit) ||
                Plane(r, shape.flat[k]).beyond(t, limit) || apartAlongCentres(r, t, limit))
                continue;
            Point x, y;
            if (!g(triangleDistance(r, shape.flat[k], t, s.flat, x, y)))
                return;
        }
    }

    // A node of the top tree or of a cell's, with the tree it is in.
    struct Place
    {
        const Tree* tree;
        std::uint32_t node;
        const Node& get() const { return tree->nodes[node]; }
    };

    // The place itself, or the root of its cell's tree for a cell (whose box
    // holds the tree's).
    Place open(Place p) const
    {
        const Node& node = p.get();
        if (node.count == cellNode)
            return {&cellTree(node.first), 0};
        return p;
    }

    // Calls f(a, tree, b) for each pair of a leaf a of `shape` and a leaf b
    // of this tree whose boxes lie nearer than `limit` (squared, read again
    // for each pair), the two trees walked side by side, the pairs nearest
    // by their boxes first: a limit that falls as f finds nearer triangles
    // then passes over most of the others.
    template <class F>
    void walkPairsNearestFirst(const Hierarchy& shape, const double& limit, F&& f) const
    {
        if (triCount == 0 || shape.empty())
            return;
        struct Pair
        {
            double distance;
            std::size_t a;
            Place b;
            bool operator<(const Pair& other) const { return distance > other.distance; }
        };
        std::vector<Pair> heap;
        heap.push_back({boxDistance(shape.nodes[0].box, nodeBox(top.nodes[0])), 0, {&top, 0}});
        const auto extent = [](const Box& box) { return squared(box.high - box.low); };
        while (!heap.empty() && heap.front().distance < limit) {
            std::pop_heap(heap.begin(), heap.end());
            const Pair pair = heap.back();
            heap.pop_back();
            const Hierarchy::Node& a = shape.nodes[pair.a];
            const Place place = open(pair.b);
            const Node& b = place.get();
            const bool aLeaf = a.count > 0, bLeaf = b.count > 0;
            if (aLeaf && bLeaf) {
                f(a, *place.tree, b);
                continue;
            }
            // The larger of the two is opened.
            const Box bBox = nodeBox(b);
            const auto push = [&](std::size_t na, Place nb, const Box& boxA, const Box& boxB) {
                const double d = boxDistance(boxA, boxB);
                if (d < limit) {
                    heap.push_back({d, na, nb});
                    std::push_heap(heap.begin(), heap.end());
                }
            };
            if (!aLeaf && (bLeaf || extent(a.box) >= extent(bBox))) {
                push(a.first, place, shape.nodes[a.first].box, bBox);
                push(a.first + 1, place, shape.nodes[a.first + 1].box, bBox);
            } else {
                const Place l{place.tree, b.first}, r{place.tree, b.first + 1};
                push(pair.a, l, a.box, nodeBox(l.get()));
                push(pair.a, r, a.box, nodeBox(r.get()));
            }
        }
    }

    // Calls f(a, tree, b) for each pair of a leaf a of `shape` and a leaf b
    // of this tree whose boxes lie nearer than `limit` (squared, read again
    // for each pair), the two trees walked side by side, nearer pairs first.
    template <class F>
    void walkPairs(const Hierarchy& shape, const double& limit, F&& f) const
    {
        if (triCount == 0 || shape.empty())
            return;
        struct Pair
        {
            std::size_t a;
            Place b;
        };
        // Each step takes one pair off and puts two on: the depth of the
        // two trees together bounds the stack.
        Pair stack[160];
        std::size_t depth = 0;
        stack[depth++] = {0, {&top, 0}};
        const auto extent = [](const Box& box) { return squared(box.high - box.low); };
        while (depth > 0) {
            const Pair pair = stack[--depth];
            const Hierarchy::Node& a = shape.nodes[pair.a];
            // Cells are made only for pairs that come near enough.
            if (boxDistance(a.box, nodeBox(pair.b.get())) >= limit)
                continue;
            const Place place = open(pair.b);
            const Node& b = place.get();
            const Box bBox = nodeBox(b);
            const bool aLeaf = a.count > 0, bLeaf = b.count > 0;
            if (aLeaf && bLeaf) {
                f(a, *place.tree, b);
                continue;
            }
            // The larger of the two is opened.
            Pair first, second;
            double dFirst, dSecond;
            if (!aLeaf && (bLeaf || extent(a.box) >= extent(bBox))) {
                first = {a.first, place};
                second = {a.first + 1, place};
                dFirst = boxDistance(shape.nodes[a.first].box, bBox);
                dSecond = boxDistance(shape.nodes[a.first + 1].box, bBox);
            } else {
                first = {pair.a, {place.tree, b.first}};
                second = {pair.a, {place.tree, b.first + 1}};
                dFirst = boxDistance(a.box, nodeBox(first.b.get()));
                dSecond = boxDistance(a.box, nodeBox(second.b.get()));
            }
            if (dFirst > dSecond)
                std::swap(first, second);
            stack[depth++] = second;
            stack[depth++] = first;
        }
    }

    // Up to 2^15 cells, numbered in 16 bits.
    static constexpr int maxCellBits = 5;
    static constexpr float infinityF = std::numeric_limits<float>::infinity();
    const Poly_Triangle* triangles = nullptr;
    const gp_Vec3f* floatNodes = nullptr;
    const gp_Pnt* doubleNodes = nullptr;
    std::size_t triCount = 0;
    std::unique_ptr<std::uint32_t[]> order; // the triangles, cell by cell
    std::unique_ptr<Cell[]> cells;
    Tree top;
};

// The triangulation of a mesh face made from a visual mesh, with the
// mesh's search tree, made when first asked for.
class MeshTriangulation : public Poly_Triangulation
{
public:
    const MeshTree& tree() const
    {
        std::call_once(built, [this] { searchTree = std::make_unique<const MeshTree>(*this); });
        return *searchTree;
    }

    DEFINE_STANDARD_RTTI_INLINE(MeshTriangulation, Poly_Triangulation)

private:
    mutable std::once_flag built;
    mutable std::unique_ptr<const MeshTree> searchTree;
};

bool isMeshFace(const TopoDS_Shape& s)
{
    if (s.ShapeType() != TopAbs_FACE)
        return false;
    TopLoc_Location location;
    const TopoDS_Face& face = TopoDS::Face(s);
    return BRep_Tool::Surface(face).IsNull() && !BRep_Tool::Triangulation(face, location).IsNull();
}

// A shape split into its mesh faces and the rest.
struct Parts
{
    TopoDS_Compound rest;
    bool hasRest = false;
    std::vector<TopoDS_Face> meshes;
};

void split(const TopoDS_Shape& s, BRep_Builder& builder, Parts& parts)
{
    if (s.IsNull())
        return;
    if (isMeshFace(s)) {
        parts.meshes.push_back(TopoDS::Face(s));
        return;
    }
    if (s.ShapeType() == TopAbs_COMPOUND) {
        for (TopoDS_Iterator it(s); it.More(); it.Next())
            split(it.Value(), builder, parts);
        return;
    }
    builder.Add(parts.rest, s);
    parts.hasRest = true;
}

Parts split(const TopoDS_Shape& s)
{
    Parts parts;
    BRep_Builder builder;
    builder.MakeCompound(parts.rest);
    split(s, builder, parts);
    return parts;
}

Point toPoint(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
gp_Pnt toGp(const Point& p) { return gp_Pnt(p[0], p[1], p[2]); }

// The triangles of one mesh face, read where they are stored (a copy of
// every triangle would cost more than measuring), in the face's own
// coordinates; `place` takes those to the world.
struct MeshView
{
    Handle(Poly_Triangulation) mesh;
    gp_Trsf place;
    gp_Trsf toLocal;

    explicit MeshView(const TopoDS_Face& face)
    {
        TopLoc_Location location;
        mesh = BRep_Tool::Triangulation(face, location);
        place = location.Transformation();
        toLocal = place.Inverted();
    }
    // The mesh's search tree: the one kept with a visual mesh's
    // triangulation, else one made for this view.
    const MeshTree& tree() const
    {
        if (const auto* kept = dynamic_cast<const MeshTriangulation*>(mesh.get()))
            return kept->tree();
        if (!own)
            own = std::make_unique<const MeshTree>(*mesh);
        return *own;
    }
    std::size_t size() const { return std::size_t(mesh->NbTriangles()); }
    Point node(std::size_t i) const { return toPoint(mesh->Node(int(i + 1))); }
    std::array<std::uint32_t, 3> corners(std::size_t i) const
    {
        int a = 0, b = 0, c = 0;
        mesh->Triangle(int(i + 1)).Get(a, b, c);
        return {std::uint32_t(a - 1), std::uint32_t(b - 1), std::uint32_t(c - 1)};
    }
    Tri operator[](std::size_t i) const
    {
        const auto c = corners(i);
        return {node(c[0]), node(c[1]), node(c[2])};
    }
    Point world(const Point& p) const
    {
        gp_XYZ q(p[0], p[1], p[2]);
        place.Transforms(q);
        return {q.X(), q.Y(), q.Z()};
    }
    Point local(const Point& p) const
    {
        gp_XYZ q(p[0], p[1], p[2]);
        toLocal.Transforms(q);
        return {q.X(), q.Y(), q.Z()};
    }
    mutable std::unique_ptr<const MeshTree> own;
    std::vector<Tri> worldTriangles() const
    {
        std::vector<Tri> out(size());
        for (std::size_t i = 0; i < size(); ++i) {
            const Tri t = (*this)[i];
            out[i] = {world(t[0]), world(t[1]), world(t[2])};
        }
        return out;
    }
};

// The kernel shape's faces as triangles within about `deflection` of
// them (each with its face and the surface parameters of its corners),
// its free edges as segments and its free vertices as points.
struct Approximation
{
    std::vector<Tri> tris;
    std::vector<int> face; // index into faces, -1 for a point, -2 for a segment
    std::vector<std::array<gp_Pnt2d, 3>> uv;
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Edge> edges;
    double deflection = 0;
};

Approximation approximate(const TopoDS_Shape& shape)
{
    Approximation out;
    Bnd_Box bounds;
    BRepBndLib::Add(shape, bounds);
    if (bounds.IsVoid())
        return out;
    const double size = std::sqrt(bounds.SquareExtent());
    out.deflection = std::max(1e-3 * size, 1e-7);
    // The triangulation the view made for showing the shape, when every
    // face has one; else one made on a copy: the caller's shape, shared
    // with what the view shows, is left as it is.
    bool meshed = true;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More() && meshed; it.Next()) {
        TopLoc_Location location;
        meshed = !BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull();
    }
    TopoDS_Shape copy = shape;
    if (!meshed) {
        copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
        BRepMesh_IncrementalMesh(copy, out.deflection, Standard_False, 0.5, Standard_False);
    }
    for (TopExp_Explorer it(copy, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        if (mesh.IsNull())
            continue;
        out.deflection = std::max(out.deflection, mesh->Deflection());
        const gp_Trsf place = location.Transformation();
        const int index = int(out.faces.size());
        out.faces.push_back(face);
        for (int i = 1; i <= mesh->NbTriangles(); ++i) {
            int a = 0, b = 0, c = 0;
            mesh->Triangle(i).Get(a, b, c);
            out.tris.push_back({toPoint(mesh->Node(a).Transformed(place)), toPoint(mesh->Node(b).Transformed(place)),
                                toPoint(mesh->Node(c).Transformed(place))});
            out.face.push_back(mesh->HasUVNodes() ? index : -3);
            if (mesh->HasUVNodes())
                out.uv.push_back({mesh->UVNode(a), mesh->UVNode(b), mesh->UVNode(c)});
            else
                out.uv.push_back({});
        }
    }
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces, vertexEdges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
        if (!edgeFaces(i).IsEmpty() || BRep_Tool::Degenerated(edge))
            continue;
        out.edges.push_back(edge);
        const BRepAdaptor_Curve curve(edge);
        const GCPnts_TangentialDeflection points(curve, 0.5, out.deflection);
        for (int k = 1; k < points.NbPoints(); ++k) {
            const Point a = toPoint(points.Value(k)), b = toPoint(points.Value(k + 1));
            out.tris.push_back({a, b, b});
            out.face.push_back(-2);
            out.uv.push_back({});
        }
    }
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        if (!vertexEdges.Contains(it.Current()) || vertexEdges.FindFromKey(it.Current()).IsEmpty()) {
            const Point p = toPoint(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
            out.tris.push_back({p, p, p});
            out.face.push_back(-1);
            out.uv.push_back({});
        }
    return out;
}

std::optional<Closest> kernelDistance(const TopoDS_Shape& first, const TopoDS_Shape& second)
{
    BRepExtrema_DistShapeShape extrema;
    extrema.SetMultiThread(true);
    extrema.LoadS1(first);
    extrema.LoadS2(second);
    if (!extrema.Perform() || extrema.NbSolution() < 1)
        return std::nullopt;
    return Closest{toPoint(extrema.PointOnShape1(1)), toPoint(extrema.PointOnShape2(1)), extrema.Value()};
}

TopoDS_Shape triangleShape(const Tri& t)
{
    BRepBuilderAPI_MakePolygon polygon(toGp(t[0]), toGp(t[1]), toGp(t[2]), Standard_True);
    if (polygon.IsDone()) {
        BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
        if (face.IsDone())
            return face.Shape();
        return polygon.Shape();
    }
    // Corners that coincide: the longest edge, or a point.
    const Point* a = &t[0];
    const Point* b = &t[1];
    for (int i = 0; i < 3; ++i)
        if (squared(t[(i + 1) % 3] - t[i]) > squared(*b - *a)) {
            a = &t[i];
            b = &t[(i + 1) % 3];
        }
    BRepBuilderAPI_MakePolygon edge(toGp(*a), toGp(*b));
    if (edge.IsDone())
        return edge.Shape();
    return BRepBuilderAPI_MakeVertex(toGp(t[0])).Shape();
}

// Barycentric weights of x, a point of the triangle t.
std::array<double, 3> weights(const Point& x, const Tri& t)
{
    const Point n = cross(t[1] - t[0], t[2] - t[0]);
    const double area = squared(n);
    if (area <= 0)
        return {1, 0, 0};
    const double wa = dot(cross(t[1] - x, t[2] - x), n) / area, wb = dot(cross(t[2] - x, t[0] - x), n) / area;
    return {wa, wb, 1 - wa - wb};
}

// The nearest points of a face's surface and the mesh triangles near it,
// by a compass search over the face's parameters from (u, v): every point
// tried lies on the face, so the result is a distance the two reach.
struct SurfaceSearch
{
    const Hierarchy& mesh;
    const MeshView& view;
    BRepAdaptor_Surface surface;
    BRepTopAdaptor_FClass2d inside;
    double best = infinity;
    Point onFace{}, onMesh{};

    SurfaceSearch(const Hierarchy& mesh_, const MeshView& view_, const TopoDS_Face& face)
        : mesh(mesh_), view(view_), surface(face), inside(face, Precision::PConfusion())
    {
    }

    // The squared distance at (u, v); infinite off the face.
    double at(double u, double v, Point& x, Point& y) const
    {
        if (inside.Perform(gp_Pnt2d(u, v)) == TopAbs_OUT)
            return infinity;
        // On the surface in the world; the mesh answers in its own coordinates.
        const Point p = view.local(toPoint(surface.Value(u, v)));
        const Tri t{p, p, p};
        double d = infinity;
        mesh.nearest(t, true, boxOf(t), d, y, x);
        x = p;
        return d;
    }

    // A spherical face in closed form, the search's parametrisation having
    // poles it stalls at: a point's distance to the sphere is the gap
    // between its distance to the centre and the radius, and over one
    // triangle the distances to the centre fill the span from its nearest
    // point to its farthest corner. True when the sphere's nearest point to
    // `near` (the triangles of the tree) lies on the face.
    bool sphere(const std::vector<Tri>& near)
    {
        if (surface.GetType() != GeomAbs_Sphere || near.empty())
            return false;
        const gp_Sphere ball = surface.Sphere();
        const Point c = view.local(toPoint(ball.Location()));
        const double r = ball.Radius() * std::fabs(view.toLocal.ScaleFactor());
        if (!(r > 0))
            return false;
        // The sphere's point towards q, at distance dq from the centre.
        const auto towards = [&](const Point& q, double dq) {
            return dq > 0 ? c + (q - c) * (r / dq) : c + Point{0, 0, -r};
        };
        const Tri centre{c, c, c};
        double d = infinity;
        Point q{}, self{};
        mesh.nearest(centre, true, boxOf(centre), d, q, self);
        if (!std::isfinite(d))
            return false;
        double gap = std::sqrt(d);
        Point x = towards(q, gap), y = q;
        gap -= r;
        if (gap < 0) {
            // The mesh reaches inside: a triangle that also reaches outside
            // crosses the sphere, else the nearest is the farthest corner of
            // one inside or the nearest point of one outside.
            gap = infinity;
            for (const Tri& t : near) {
                const Point n = onTriangle(c, t, isFlat(t));
                const double dn = std::sqrt(squared(n - c));
                const Point* far = &t[0];
                for (const Point& k : t)
                    if (squared(k - c) > squared(*far - c))
                        far = &k;
                const double df = std::sqrt(squared(*far - c));
                if (dn > r) {
                    if (dn - r < gap) {
                        gap = dn - r;
                        x = towards(n, dn);
                        y = n;
                    }
                } else if (df >= r) {
                    // Where the segment from n to the far corner leaves the
                    // sphere: |n + s (far - n) - c| = r, s in [0, 1].
                    const Point e = *far - n, m = n - c;
                    const double a = squared(e), b = dot(m, e), k = squared(m) - r * r;
                    const double root = std::sqrt(std::max(0.0, b * b - a * k));
                    const double s = a > 0 ? std::clamp((-b + root) / a, 0.0, 1.0) : 0.0;
                    gap = 0;
                    x = y = n + e * s;
                    break;
                } else if (r - df < gap) {
                    gap = r - df;
                    x = towards(*far, df);
                    y = *far;
                }
            }
        }
        // The point's parameters, u brought into the face's period; at a
        // pole any u of the face is the same point.
        double u = 0, v = 0;
        ElSLib::Parameters(ball, toGp(view.world(x)), u, v);
        const double first = surface.FirstUParameter(), last = surface.LastUParameter();
        const double period = 2 * std::numbers::pi, slack = Precision::PConfusion();
        if (std::isfinite(first) && std::isfinite(last)) {
            while (u < first - slack)
                u += period;
            while (u > last + slack && u - period >= first - slack)
                u -= period;
        }
        if (std::fabs(std::cos(v)) < 1e-12)
            u = std::clamp(u, first, last);
        if (inside.Perform(gp_Pnt2d(u, v)) == TopAbs_OUT)
            return false;
        const double squaredGap = gap * gap;
        if (squaredGap < best) {
            best = squaredGap;
            onFace = x;
            onMesh = y;
        }
        return true;
    }

    // Newton steps on the squared distance F from (u, v): the gradient is
    // 2 D.S_u, 2 D.S_v with D from the mesh to the surface point, the
    // Hessian 2 (S_i.P.S_j + D.S_ij) with P the projection on D's
    // direction (exact where the nearest mesh point lies inside a face).
    // Steps are halved until F falls; a step off the face ends the Newton
    // part, and a compass search from there follows the face's boundary.
    void run(double u, double v, double scale)
    {
        Point x, y;
        double here = at(u, v, x, y);
        if (!std::isfinite(here)) {
            // A start just off the face, by rounding at its boundary.
            u = std::clamp(u, surface.FirstUParameter(), surface.LastUParameter());
            v = std::clamp(v, surface.FirstVParameter(), surface.LastVParameter());
            here = at(u, v, x, y);
            if (!std::isfinite(here))
                return;
        }
        const double uRange = surface.LastUParameter() - surface.FirstUParameter();
        const double vRange = surface.LastVParameter() - surface.FirstVParameter();
        const double ur = std::isfinite(uRange) && uRange > 0 ? uRange : 1.0;
        const double vr = std::isfinite(vRange) && vRange > 0 ? vRange : 1.0;
        bool blocked = false;
        for (int iteration = 0; iteration < 50; ++iteration) {
            gp_Pnt p;
            gp_Vec su, sv, suu, svv, suv;
            surface.D2(u, v, p, su, sv, suu, svv, suv);
            for (gp_Vec* w : {&su, &sv, &suu, &svv, &suv})
                w->Transform(view.toLocal);
            const Point d = x - y;
            const double length = std::sqrt(squared(d));
            const Point n = length > 0 ? d * (1 / length) : Point{0, 0, 0};
            const Point Su{su.X(), su.Y(), su.Z()}, Sv{sv.X(), sv.Y(), sv.Z()};
            const double gu = 2 * dot(d, Su), gv = 2 * dot(d, Sv);
            const double huu = 2 * (dot(n, Su) * dot(n, Su) + dot(d, Point{suu.X(), suu.Y(), suu.Z()}));
            const double hvv = 2 * (dot(n, Sv) * dot(n, Sv) + dot(d, Point{svv.X(), svv.Y(), svv.Z()}));
            const double huv = 2 * (dot(n, Su) * dot(n, Sv) + dot(d, Point{suv.X(), suv.Y(), suv.Z()}));
            const double det = huu * hvv - huv * huv;
            double du = 0, dv = 0;
            if (det > 0 && huu > 0) {
                du = -(hvv * gu - huv * gv) / det;
                dv = -(huu * gv - huv * gu) / det;
            } else {
                // Not convex here: down the gradient, a step of the given scale.
                const double g = std::hypot(gu / ur, gv / vr);
                if (g <= 0)
                    break;
                du = -gu / ur / g * scale * ur;
                dv = -gv / vr / g * scale * vr;
            }
            bool moved = false;
            for (int half = 0; half < 30; ++half, du /= 2, dv /= 2) {
                Point cx, cy;
                const double f = at(u + du, v + dv, cx, cy);
                if (!std::isfinite(f)) {
                    blocked = true;
                    continue;
                }
                if (f < here) {
                    here = f;
                    u += du;
                    v += dv;
                    x = cx;
                    y = cy;
                    moved = true;
                    break;
                }
            }
            if (!moved || (std::fabs(du) < 1e-13 * ur && std::fabs(dv) < 1e-13 * vr))
                break;
        }
        if (blocked) {
            // From the scale of the start down to a billionth of the ranges.
            double hu = scale * ur, hv = scale * vr;
            for (int step = 0; step < 400 && (hu > 1e-9 * ur || hv > 1e-9 * vr); ++step) {
                double bestHere = here, bu = u, bv = v;
                Point bx = x, by = y;
                for (int du = -1; du <= 1; ++du)
                    for (int dv = -1; dv <= 1; ++dv) {
                        if (du == 0 && dv == 0)
                            continue;
                        Point cx, cy;
                        const double d = at(u + du * hu, v + dv * hv, cx, cy);
                        if (d < bestHere) {
                            bestHere = d;
                            bu = u + du * hu;
                            bv = v + dv * hv;
                            bx = cx;
                            by = cy;
                        }
                    }
                if (bestHere < here) {
                    here = bestHere;
                    u = bu;
                    v = bv;
                    x = bx;
                    y = by;
                } else {
                    hu /= 2;
                    hv /= 2;
                }
            }
        }
        if (here < best) {
            best = here;
            onFace = x;
            onMesh = y;
        }
    }
};

// The kernel shape against mesh triangles. The mesh triangles within
// twice the deflection of the nearest to the shape's approximation are
// the candidates; on each face near them the nearest points are sought on
// the face itself, free vertices are exact, free edges go to the kernel.
std::optional<Closest> shapeToMesh(const Approximation& world, const MeshView& mesh)
{
    // The approximation in the mesh's coordinates.
    Approximation approximation = world;
    if (mesh.place.Form() != gp_Identity)
        for (Tri& t : approximation.tris)
            for (Point& p : t)
                p = mesh.local(p);
    const Hierarchy tree(approximation.tris);
    if (tree.empty() || mesh.size() == 0)
        return std::nullopt;
    // Slack beyond the deflection: it is what the mesher measured, not a bound.
    const double margin = 2 * approximation.deflection * 1.5;
    double nearestPair = infinity;
    // The nearest pair of triangles, the two trees side by side; then every
    // mesh triangle within the margin of that distance is a candidate.
    const MeshTree& meshTree = mesh.tree();
    meshTree.nearest(tree, nearestPair);
    const double reach = std::sqrt(nearestPair) + margin;
    std::vector<Tri> near;
    for (const std::uint32_t k : meshTree.near(tree, reach))
        near.push_back(mesh[k]);
    const Hierarchy nearTree(near);

    // Per face the nearest point of its approximation as the search's start.
    std::vector<double> faceBest(approximation.faces.size(), reach * reach);
    std::vector<std::array<double, 3>> faceStart(approximation.faces.size(), {0, 0, 0});
    std::vector<bool> faceNear(approximation.faces.size(), false);
    std::optional<Closest> best;
    bool edgesNear = false;
    for (std::size_t i = 0; i < approximation.tris.size(); ++i) {
        const Tri& r = approximation.tris[i];
        const int source = approximation.face[i];
        double d = source >= 0 ? faceBest[std::size_t(source)] : reach * reach;
        Point x, y;
        const double before = d;
        nearTree.nearest(r, isFlat(r), boxOf(r), d, x, y);
        if (d >= before)
            continue;
        if (source >= 0) {
            const auto w = weights(x, r);
            const auto& uv = approximation.uv[i];
            faceBest[std::size_t(source)] = d;
            const double span = std::max({uv[0].Distance(uv[1]), uv[1].Distance(uv[2]), uv[2].Distance(uv[0])});
            faceStart[std::size_t(source)] = {w[0] * uv[0].X() + w[1] * uv[1].X() + w[2] * uv[2].X(),
                                              w[0] * uv[0].Y() + w[1] * uv[1].Y() + w[2] * uv[2].Y(), span};
            faceNear[std::size_t(source)] = true;
        } else if (source == -1) {
            // x is on the mesh's triangle, y on the free vertex
            if (!best || std::sqrt(d) < best->distance)
                best = Closest{y, x, std::sqrt(d)};
        } else {
            edgesNear = true;
        }
    }
    // Nearest faces first: a face whose approximation, less the margin, is
    // farther than the best found needs no search.
    std::vector<std::size_t> faceOrder;
    for (std::size_t f = 0; f < approximation.faces.size(); ++f)
        if (faceNear[f])
            faceOrder.push_back(f);
    std::sort(faceOrder.begin(), faceOrder.end(), [&](std::size_t l, std::size_t r) { return faceBest[l] < faceBest[r]; });
    for (const std::size_t f : faceOrder) {
        if (best && std::sqrt(faceBest[f]) - margin > best->distance)
            continue;
        SurfaceSearch search(nearTree, mesh, approximation.faces[f]);
        const double range = std::max(search.surface.LastUParameter() - search.surface.FirstUParameter(),
                                      search.surface.LastVParameter() - search.surface.FirstVParameter());
        const double scale = std::isfinite(range) && range > 0 ? std::min(1.0, faceStart[f][2] / range) : 1e-2;
        if (!search.sphere(near))
            search.run(faceStart[f][0], faceStart[f][1], std::max(scale, 1e-6));
        if (search.best < infinity) {
            if (!best || std::sqrt(search.best) < best->distance)
                best = Closest{search.onFace, search.onMesh, std::sqrt(search.best)};
            continue;
        }
        // No point of the face to start from: the kernel measures it.
        BRep_Builder builder;
        TopoDS_Compound triangles;
        builder.MakeCompound(triangles);
        for (const Tri& t : near)
            builder.Add(triangles, triangleShape(t));
        if (auto c = kernelDistance(approximation.faces[f].Moved(TopLoc_Location(mesh.toLocal)), triangles))
            if (!best || c->distance < best->distance)
                best = c;
    }
    // Every point so far is in the mesh's coordinates.
    if (best) {
        best->onFirst = mesh.world(best->onFirst);
        best->onSecond = mesh.world(best->onSecond);
    }
    if (edgesNear) {
        BRep_Builder builder;
        TopoDS_Compound edges, triangles;
        builder.MakeCompound(edges);
        builder.MakeCompound(triangles);
        for (const TopoDS_Edge& e : approximation.edges)
            builder.Add(edges, e);
        for (const Tri& t : near)
            builder.Add(triangles, triangleShape({mesh.world(t[0]), mesh.world(t[1]), mesh.world(t[2])}));
        const auto c = kernelDistance(edges, triangles);
        if (c && (!best || c->distance < best->distance))
            best = c;
    }
    return best;
}

// Two meshes against each other, triangle by triangle.
std::optional<Closest> meshToMesh(const MeshView& first, const MeshView& second)
{
    if (first.size() == 0 || second.size() == 0)
        return std::nullopt;
    // The tree over the smaller one, in the world.
    const bool firstInTree = first.size() <= second.size();
    const MeshView& inTree = firstInTree ? first : second;
    const MeshView& streamed = firstInTree ? second : first;
    const Hierarchy tree(inTree.worldTriangles());
    double best = infinity;
    Point x{}, y{};
    for (std::size_t i = 0; i < streamed.size(); ++i) {
        const Tri local = streamed[i];
        const Tri t{streamed.world(local[0]), streamed.world(local[1]), streamed.world(local[2])};
        tree.nearest(t, isFlat(t), boxOf(t), best, x, y);
    }
    return firstInTree ? Closest{x, y, std::sqrt(best)} : Closest{y, x, std::sqrt(best)};
}

Closest swapped(const Closest& c) { return {c.onSecond, c.onFirst, c.distance}; }

} // namespace

TopoDS_Shape MeshFace(const visual::Mesh& mesh)
{
    const std::size_t count = mesh.getTriangleCount();
    if (count == 0)
        return {};
    // One face per mesh while it is unchanged, so that repeated measuring
    // finds the search tree made for it the first time.
    static const char kind = 0;
    if (const auto kept = std::static_pointer_cast<const TopoDS_Face>(mesh.findDerived(&kind)))
        return *kept;
    // Single precision, as the mesh holds its corners.
    Handle(MeshTriangulation) triangulation = new MeshTriangulation();
    triangulation->SetDoublePrecision(false);
    triangulation->ResizeNodes(int(mesh.getVertexCount()), false);
    triangulation->ResizeTriangles(int(count), false);
    for (std::size_t i = 0; i < mesh.getVertexCount(); ++i) {
        const auto& p = mesh.getVertex(unsigned(i));
        triangulation->SetNode(int(i + 1), gp_Pnt(p.x, p.y, p.z));
    }
    for (std::size_t t = 0; t < count; ++t)
        triangulation->SetTriangle(int(t + 1), Poly_Triangle(int(mesh.getIndex(unsigned(3 * t))) + 1,
                                                            int(mesh.getIndex(unsigned(3 * t + 1))) + 1,
                                                            int(mesh.getIndex(unsigned(3 * t + 2))) + 1));
    auto face = std::make_shared<TopoDS_Face>();
    BRep_Builder().MakeFace(*face, triangulation);
    mesh.keepDerived(&kind, face);
    return *face;
}

std::optional<Closest> MinimumDistance(const TopoDS_Shape& first, const TopoDS_Shape& second)
{
    const Parts a = split(first), b = split(second);
    if (a.meshes.empty() && b.meshes.empty())
        return kernelDistance(first, second);
    std::vector<MeshView> meshA, meshB;
    for (const TopoDS_Face& f : a.meshes)
        meshA.emplace_back(f);
    for (const TopoDS_Face& f : b.meshes)
        meshB.emplace_back(f);
    std::optional<Closest> best;
    const auto take = [&best](const std::optional<Closest>& c) {
        if (c && (!best || c->distance < best->distance))
            best = c;
    };
    if (a.hasRest && b.hasRest)
        take(kernelDistance(a.rest, b.rest));
    if (a.hasRest && !meshB.empty()) {
        const Approximation approximation = approximate(a.rest);
        for (const MeshView& m : meshB)
            take(shapeToMesh(approximation, m));
    }
    if (b.hasRest && !meshA.empty()) {
        const Approximation approximation = approximate(b.rest);
        for (const MeshView& m : meshA) {
            const auto c = shapeToMesh(approximation, m);
            take(c ? std::optional(swapped(*c)) : std::nullopt);
        }
    }
    for (const MeshView& ma : meshA)
        for (const MeshView& mb : meshB)
            take(meshToMesh(ma, mb));
    return best;
}

} // namespace vtl::gui::meshdistance
