#pragma once

#include "cadcam/IndexHashTable.h"
#include "cadcam/TMesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace cadcam {

// Gives every connected piece of a triangle mesh one consistent vertex order
// and chooses its side, either by the majority (by area) of the input
// orientation (rule 1) or by the sign of its enclosed volume (any other
// rule); inward inverts the choice. Pieces are not connected across edges
// shared by more than two triangles, nor across edges where two triangles
// fold onto each other within the fold angle (radians; 0 or less: no fold
// test).
class MeshOrientationFixer
{
public:
    using Point = TPoint3d<double>;
    using TriangleList = std::vector<TTriangle<double>>;

    MeshOrientationFixer(bool removeDuplicates, int orientationRule, bool inward, double foldAngle);

    void Reserve(std::size_t triangleCount);

    // Welds the corners by exact coordinates into the fixer's own points.
    void AddTriangle(const Point& a, const Point& b, const Point& c);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Orients the added triangles over the given points (indexed by the
    // vertex numbers given to AddTriangle). With listPerComponent each piece
    // gets its own list; otherwise all go into the last list of components.
    // changed tells whether any triangle now runs against its input order.
    void Orient(const std::vector<Point>& points, bool listPerComponent, bool& changed,
                std::vector<std::shared_ptr<TriangleList>>& components);

    // Orients over the fixer's own points into one mesh, which shares them.
    void Fix(TMesh<double>& mesh, bool& changed);

private:
    using Edge = std::array<std::uint32_t, 2>;        // lower vertex, higher vertex
    using TriangleEdges = std::array<std::uint32_t, 3>;

    std::uint32_t EdgeOf(std::uint32_t u, std::uint32_t v);
    void RegisterEdgeTriangle(std::uint32_t triangle, std::uint32_t edge);
    void MarkFoldedEdges(const std::vector<Point>& points);
    void ExcludeDuplicateTriangles(std::vector<char>& visited) const;
    TriangleEdges SortedTriangleKey(std::uint32_t triangle) const;

    bool removeDuplicates;
    int orientationRule;
    bool inward;
    double foldAngle;
    std::size_t reservedTriangles = 0;
    std::shared_ptr<std::vector<Point>> points;
    IndexHashTable pointIndex;   // of points, by exact coordinates
    IndexHashTable edgeIndex;    // of edges, by their two vertices
    std::vector<Edge> edges;
    std::vector<TriangleEdges> triangles;
    std::vector<bool> flags;   // input order runs along the first edge from higher to lower vertex
    std::vector<std::array<std::uint32_t, 2>> edgeTriangles;
    std::vector<std::vector<std::uint32_t>> lists;
    IndexHashTable triangleKeys; // of triangles, by their sorted edges (only when duplicates are removed)
};

// One mesh with every piece oriented; it shares the input's points.
void OrientMesh(bool& changed, std::shared_ptr<TMesh<double>>& out, const TMesh<double>& mesh, bool removeDuplicates,
                int orientationRule, bool inward, double foldAngle);

// One oriented mesh per connected piece, appended to out; they share the
// input's points (duplicate and unused points stay).
void SplitIntoOrientedComponents(bool& changed, std::vector<std::shared_ptr<TMesh<double>>>& out,
                                 const TMesh<double>& mesh, bool removeDuplicates, int orientationRule, bool inward,
                                 double foldAngle);

} // namespace cadcam
