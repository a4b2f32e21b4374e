/*
 * Gives a mesh's triangles a consistent vertex order, piece by piece, working on numbered edges.
 * Adding a triangle stores its three edge numbers and one bit for its input order, and records the
 * triangle at those edges. Orient then rebuilds the corners from the edges, spreads an order
 * breadth-first across edges with two triangles, and reverses a whole piece if its volume or area
 * balance asks for it. Triangles must be added before Orient, which also alters the edge table
 * when it marks folds. The free functions feed in a mesh's own point numbers, so their results can
 * reuse its points.
 */
#include "cadcam/MeshOrientationFixer.h"

#include "cadcam/PointHash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cadcam {

namespace {

// Markers of the edge slots: no triangle, and "the second slot indexes a
// list" (an edge that is not crossed).
constexpr std::uint32_t kNoTriangle = std::numeric_limits<std::uint32_t>::max();
// The two top values are reserved as markers, so triangle numbers must stay below them. In a list
// edge the second slot is an index into lists, not a triangle.
constexpr std::uint32_t listEdge = kNoTriangle - 1;


// Whether the triangle's vertex order runs along the edge from its lower
// to its higher vertex.
bool RunsAlong(const std::array<std::uint32_t, 3>& w, const std::array<std::uint32_t, 2>& edge)
{
    // The three tests are the cyclic steps of w, so for an edge of this triangle false means it
    // runs from higher to lower. With w = {5, 2, 9}, edge {2, 9} gives true and edge {2, 5} gives
    // false.
    const std::uint32_t low = edge[0], high = edge[1];
    return (low == w[0] && high == w[1]) || (low == w[1] && high == w[2]) || (low == w[2] && high == w[0]);
}

} // namespace

MeshOrientationFixer::MeshOrientationFixer(bool removeDuplicates_, int orientationRule_, bool inward_,
                                           double foldAngle_)
    : removeDuplicates(removeDuplicates_), orientationRule(orientationRule_), inward(inward_), foldAngle(foldAngle_),
      points(std::make_shared<std::vector<Point3d>>())
{
}

void MeshOrientationFixer::Reserve(std::size_t n)
{
    // The own points are reserved only once triangles arrive by points.
    reservedTriangles = n;
    // A closed mesh has 1.5 edges per triangle; a soup grows the table.
    edgeIndex.Reserve(2 * n);
    // Three edges per triangle is the worst case, where no edge is shared. The two arrays are
    // parallel, both indexed by edge number.
    edges.reserve(3 * n);
    edgeTriangles.reserve(3 * n);
    triangles.reserve(n);
    flags.reserve(n);
    if (removeDuplicates)
        triangleKeys.Reserve(n);
}

void MeshOrientationFixer::AddTriangle(const Point3d& a, const Point3d& b, const Point3d& c)
{
    if (points->empty() && reservedTriangles > 0) {
        points->reserve(3 * reservedTriangles);
        pointIndex.Reserve(3 * reservedTriangles);
    }
    // The number offered to the table is the next free position in points, so a newly inserted
    // point must be appended at once or later numbers would be off.
    auto weld = [&](const Point3d& p) {
        const auto [index, inserted] = pointIndex.FindOrInsert(
            PointHash()(p), [&](std::uint32_t i) { return (*points)[i] == p; },
            static_cast<std::uint32_t>(points->size()));
        if (inserted)
            points->push_back(p);
        return index;
    };
    const std::uint32_t ia = weld(a), ib = weld(b), ic = weld(c);
    AddTriangle(ia, ib, ic);
}

std::uint32_t MeshOrientationFixer::EdgeOf(std::uint32_t u, std::uint32_t v)
{
    // Ordering the ends gives both directions of an edge one number: (7, 3) and (3, 7) both become
    // low 3, high 7. The lookup compares the vertices as well as the hash.
    const std::uint32_t low = std::min(u, v), high = std::max(u, v);
    const std::uint64_t key = (std::uint64_t(low) << 32) | high;
    const auto [index, inserted] = edgeIndex.FindOrInsert(
        key, [&](std::uint32_t e) { return edges[e][0] == low && edges[e][1] == high; },
        static_cast<std::uint32_t>(edges.size()));
    // Both arrays grow together, so the number just inserted is valid in either of them.
    if (inserted) {
        edges.push_back({low, high});
        edgeTriangles.push_back({kNoTriangle, kNoTriangle});
    }
    return index;
}

void MeshOrientationFixer::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const std::uint32_t e1 = EdgeOf(a, b), e2 = EdgeOf(b, c), e3 = EdgeOf(c, a);
    const auto n = static_cast<std::uint32_t>(triangles.size());
    TriangleEdges stored{e1, e2, e3};
    if (removeDuplicates) {
        // Sorted edge numbers are the same whatever corner a triangle starts at and whichever way
        // it winds, so a reversed copy counts as a duplicate too. The first copy stays, and a
        // later one returns before it reaches any edge. The comparison works because in this mode
        // the stored triples are sorted as well.
        std::sort(stored.begin(), stored.end());
        const std::size_t hash = (std::size_t(stored[0]) * 0x9e3779b97f4a7c15ULL) ^ (std::size_t(stored[1]) << 21)
                                 ^ (std::size_t(stored[2]) << 42) ^ stored[2];
        if (!triangleKeys.FindOrInsert(hash, [&](std::uint32_t t) { return triangles[t] == stored; }, n).second)
            return;
    }
    triangles.push_back(stored);
    // After sorting, the first stored edge can be any of the three sides, hence three tests.
    // Triangle (5, 2, 9) stored with edge {2, 5} first runs 5 to 2, so its flag is true. This bit
    // is all that remains of the input order.
    const auto [low, high] = edges[stored[0]];
    flags.push_back((a == high && b == low) || (b == high && c == low) || (c == high && a == low));
    RegisterEdgeTriangle(n, e1);
    RegisterEdgeTriangle(n, e2);
    RegisterEdgeTriangle(n, e3);
}

void MeshOrientationFixer::RegisterEdgeTriangle(std::uint32_t t, std::uint32_t e)
{
    // Slots fill from the first to the second, and a third triangle moves them all to a list.
    // Triangles 4, 9 and 12 end as the list {4, 9, 12}, with the slots holding listEdge and that
    // list's index.
    auto& slots = edgeTriangles[e];
    if (slots[0] == kNoTriangle)
        slots[0] = t;
    else if (slots[1] == kNoTriangle)
        slots[1] = t;
    else if (slots[0] == listEdge)
        lists[slots[1]].push_back(t);
    else {
        lists.push_back({slots[0], slots[1], t});
        slots = {listEdge, static_cast<std::uint32_t>(lists.size() - 1)};
    }
}

void MeshOrientationFixer::MarkFoldedEdges(const std::vector<Point3d>& pts)
{
    if (foldAngle <= 0)
        return;
    const double c = std::cos(foldAngle);
    for (std::size_t e = 0; e < edges.size(); ++e) {
        auto& slots = edgeTriangles[e];
        // Only an edge with exactly two triangles can be a fold; border edges and existing list
        // edges are passed over.
        if (slots[0] == kNoTriangle || slots[0] == listEdge || slots[1] == kNoTriangle)
            continue;
        const auto [low, high] = edges[e];
        // The vertex of triangle t opposite this edge, found on another of
        // its edges.
        auto opposite = [&](std::uint32_t t) {
            const TriangleEdges& te = triangles[t];
            // Any other edge of the triangle shares one end with this one, so its remaining end is
            // the opposite vertex.
            const Edge& other = edges[te[0] == e ? te[1] : te[0]];
            return other[0] != low && other[0] != high ? other[0] : other[1];
        };
        const Point3d& a = pts[low];
        const Point3d ab = pts[high] - a;
        // Both normals use the same edge direction, so flat neighbours on either side of the edge
        // give opposite normals and a negative dot product. It turns positive when the triangles
        // lean over the same side.
        const Point3d n1 = Cross(ab, pts[opposite(slots[0])] - a);
        const Point3d n2 = Cross(ab, pts[opposite(slots[1])] - a);
        const double k = Dot(n1, n2);
        // Compares squared cosines, which needs no square root; k > 0 restores the sign lost by
        // squaring. For a fold angle of 0.1, c * c is about 0.990: with k = 1 and squared lengths
        // 1 and 1.0025 the limit is about 0.9925, so the edge is a fold. A zero-area triangle
        // gives k = 0 and is not marked.
        if (k > 0 && k * k >= n1.Length2() * n2.Length2() * c * c) {
            lists.push_back({slots[0], slots[1]});
            slots = {listEdge, static_cast<std::uint32_t>(lists.size() - 1)};
        }
    }
}

MeshOrientationFixer::TriangleEdges MeshOrientationFixer::SortedTriangleKey(std::uint32_t t) const
{
    TriangleEdges key = triangles[t];
    std::sort(key.begin(), key.end());
    return key;
}

// Both copies of a triangle doubled at a list edge are left out of every
// result.
void MeshOrientationFixer::ExcludeDuplicateTriangles(std::vector<char>& visited) const
{
    // Sorting brings equal keys together, and marking both members of each equal neighbouring pair
    // covers three or more copies as well. Two copies with no third triangle at their edges get
    // into a list only through the fold test.
    std::vector<std::pair<TriangleEdges, std::uint32_t>> keyed;
    for (const auto& list : lists) {
        keyed.clear();
        for (std::uint32_t t : list)
            keyed.emplace_back(SortedTriangleKey(t), t);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i + 1 < keyed.size(); ++i)
            if (keyed[i].first == keyed[i + 1].first)
                visited[keyed[i].second] = visited[keyed[i + 1].second] = 1;
    }
}

void MeshOrientationFixer::Orient(const std::vector<Point3d>& pts, bool listPerComponent, bool& changed,
                                  std::vector<std::shared_ptr<TriangleList>>& components)
{
    // Must come before the exclusion and the walk, since both depend on the list edges it adds.
    MarkFoldedEdges(pts);
    changed = false;
    const std::size_t count = triangles.size();
    // Set for triangles that are excluded or already queued, so neither kind can be queued again
    // or become a seed.
    std::vector<char> visited(count, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    std::size_t next = 0;
    ExcludeDuplicateTriangles(visited);
    // Per edge: 0 not yet used by an output triangle, 1 an output triangle
    // runs along it from lower to higher vertex, 2 the other way.
    std::vector<std::uint8_t> direction(edges.size(), 0);
    std::size_t output = 0;

    for (std::uint32_t seed = 0; seed < count; ++seed) {
        if (visited[seed])
            continue;
        if (listPerComponent || components.empty())
            components.push_back(std::make_shared<TriangleList>());
        TriangleList& list = *components.back();
        if (list.empty())
            list.reserve(count - output);
        // Without a list per component, several pieces share one list; start marks where this
        // piece begins, so a later reversal leaves earlier pieces alone.
        const std::size_t start = list.size();
        double volume = 0, flippedArea = 0, unflippedArea = 0;

        visited[seed] = 1;
        queue.push_back(seed);
        while (next < queue.size()) {
            const std::uint32_t u = queue[next++];
            const TriangleEdges& te = triangles[u];
            const Edge& first = edges[te[0]];
            const Edge& last = edges[te[2]];
            // Two corners come from the first edge, the third from whichever end of the last edge
            // is not among them. Edges {2, 5}, {2, 9}, {5, 9} give w = {2, 5, 9}. This order runs
            // the first edge from low to high, so the stored flag tells exactly whether it opposes
            // the input.
            std::array<std::uint32_t, 3> w{first[0], first[1], 0};
            w[2] = last[0] == w[0] || last[0] == w[1] ? last[1] : last[0];
            bool flipped = flags[u];
            // Follow the neighbours already output: a shared edge must run
            // the other way in this triangle.
            for (std::uint32_t e : te) {
                const std::uint8_t d = direction[e];
                if (d == 0)
                    continue;
                const bool runs = RunsAlong(w, edges[e]);
                if ((runs && d == 1) || (!runs && d == 2)) {
                    // Exchanging any two corners reverses the cyclic order. If {2, 5, 9} conflicts
                    // at edge {5, 9}, it becomes {2, 9, 5}, which runs 9 to 5.
                    const std::uint32_t low = edges[e][0];
                    if (low == w[0])
                        std::swap(w[0], w[1]);
                    else if (low == w[1])
                        std::swap(w[1], w[2]);
                    else
                        std::swap(w[2], w[0]);
                    flipped = !flipped;
                }
            }
            const Point3d& p0 = pts[w[0]];
            const Point3d& p1 = pts[w[1]];
            const Point3d& p2 = pts[w[2]];
            const Point3d& r = pts[0];
            // Sums signed tetrahedron volumes with the mesh's first point as common apex. For a
            // closed piece the apex cancels out; for an open one the sum depends on it. The areas
            // added next are doubled, which does not matter as only their sign and balance are
            // used.
            volume += Dot(p0 - r, Cross(p1 - r, p2 - r)) / 6;
            (flipped ? flippedArea : unflippedArea) += Cross(p1 - p0, p2 - p0).GetLength();
            list.emplace_back(w[0], w[1], w[2], Cross(p2 - p1, p0 - p1));
            // Recorded only after the swaps above, so that neighbours taken later compare with the
            // order actually output.
            for (std::uint32_t e : te)
                direction[e] = RunsAlong(w, edges[e]) ? 1 : 2;
            for (std::uint32_t e : te) {
                const auto& slots = edgeTriangles[e];
                if (slots[0] == listEdge)
                    continue;
                for (std::uint32_t t : slots)
                    if (t != kNoTriangle && !visited[t]) {
                        // Marked on queueing rather than on removal, so a triangle reached over
                        // two edges enters the queue once.
                        visited[t] = 1;
                        queue.push_back(t);
                    }
            }
        }

        const double value = orientationRule == 1 ? unflippedArea - flippedArea : volume;
        // A value of zero counts as not negative, so such a piece is reversed only when inward is
        // set. Under rule 1, 10 unflipped against 30 flipped gives -20: the piece is reversed if
        // inward is false, the areas trade places, and the remaining flipped 10 sets changed.
        if ((value < 0) != inward) {
            std::swap(flippedArea, unflippedArea);
            for (std::size_t i = start; i < list.size(); ++i) {
                TTriangle<double>& triangle = list[i];
                const std::uint32_t p0 = triangle.GetPointIndex(0);
                triangle.SetPointIndex(0, triangle.GetPointIndex(1));
                triangle.SetPointIndex(1, p0);
                triangle.SetNormal(-triangle.GetNormal());
            }
        }
        if (flippedArea > 0)
            changed = true;
        output += list.size() - start;
    }
    for (const auto& list : components)
        list->shrink_to_fit();
}

void MeshOrientationFixer::Fix(TMesh<double>& mesh, bool& changed)
{
    // Starting from an empty vector without a list per component, Orient leaves at most one list
    // here, and none if no triangle is output.
    std::vector<std::shared_ptr<TriangleList>> components;
    Orient(*points, false, changed, components);
    mesh = TMesh<double>(points, components.empty() ? std::make_shared<TriangleList>() : components.front());
}

namespace {

// A fixer fed with the mesh's triangles, their corners renumbered to the
// first point of the mesh with exactly the same coordinates.
void FeedFixer(MeshOrientationFixer& fixer, const TMesh<double>& mesh)
{
    mesh.CheckTriangleCorners();
    const auto& pts = *mesh.GetPoints();
    const auto& triangles = *mesh.GetTriangles();
    fixer.Reserve(triangles.size());
    std::vector<std::uint32_t> firstOf(pts.size(), kNoTriangle);
    IndexHashTable indexOf;
    indexOf.Reserve(pts.size());
    // Points enter the table when a corner first uses them, so the representative is the first one
    // reached in triangle order. If points 3 and 8 coincide and 8 is used first, both become 8.
    // firstOf spares repeated hashing of a point shared by many triangles.
    auto first = [&](std::uint32_t p) {
        std::uint32_t& known = firstOf[p];
        if (known == kNoTriangle)
            known = indexOf.FindOrInsert(PointHash()(pts[p]), [&](std::uint32_t q) { return pts[q] == pts[p]; }, p).first;
        return known;
    };
    for (const auto& triangle : triangles) {
        const std::uint32_t a = first(triangle.GetPointIndex(0));
        const std::uint32_t b = first(triangle.GetPointIndex(1));
        const std::uint32_t c = first(triangle.GetPointIndex(2));
        fixer.AddTriangle(a, b, c);
    }
}

} // namespace

void OrientMesh(bool& changed, std::shared_ptr<TMesh<double>>& out, const TMesh<double>& mesh, bool removeDuplicates,
                int orientationRule, bool inward, double foldAngle)
{
    MeshOrientationFixer fixer(removeDuplicates, orientationRule, inward, foldAngle);
    FeedFixer(fixer, mesh);
    std::vector<std::shared_ptr<MeshOrientationFixer::TriangleList>> lists;
    fixer.Orient(*mesh.GetPoints(), false, changed, lists);
    out = std::make_shared<TMesh<double>>();
    // When no triangle is output, out still receives a new, default-constructed mesh rather than
    // keeping its former value.
    if (!lists.empty() && !lists.front()->empty())
        *out = TMesh<double>(mesh.GetPoints(), lists.front());
}

void SplitIntoOrientedComponents(bool& changed, std::vector<std::shared_ptr<TMesh<double>>>& out,
                                 const TMesh<double>& mesh, bool removeDuplicates, int orientationRule, bool inward,
                                 double foldAngle)
{
    MeshOrientationFixer fixer(removeDuplicates, orientationRule, inward, foldAngle);
    FeedFixer(fixer, mesh);
    std::vector<std::shared_ptr<MeshOrientationFixer::TriangleList>> lists;
    fixer.Orient(*mesh.GetPoints(), true, changed, lists);
    for (const auto& list : lists)
        out.push_back(std::make_shared<TMesh<double>>(mesh.GetPoints(), list));
}

} // namespace cadcam
