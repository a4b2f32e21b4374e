#include "additive/SdfOffsetter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace additive {

namespace {

constexpr int cornerPosition[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                      {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
constexpr int edgeCorner[12][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}, {5, 6},
                                   {6, 7}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

struct Tables
{
    std::array<std::int32_t, 256> edges{};
    std::array<std::array<std::int32_t, 16>, 256> triangles{};
};

int EdgeBetween(int a, int b)
{
    for (int e = 0; e < 12; ++e)
        if ((edgeCorner[e][0] == a && edgeCorner[e][1] == b) || (edgeCorner[e][0] == b && edgeCorner[e][1] == a))
            return e;
    return -1;
}

// True when both edges lie on one face of the cube.
bool ShareFace(int e1, int e2)
{
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            auto on = [&](int e) {
                return cornerPosition[edgeCorner[e][0]][axis] == side && cornerPosition[edgeCorner[e][1]][axis] == side;
            };
            if (on(e1) && on(e2))
                return true;
        }
    return false;
}

// Cuts ears off the loop, in its orientation, so that no inner edge joins
// two vertices on one face of the cube: the neighbouring cell could join
// them too, and the edge would then carry four triangles.
bool Triangulate(std::vector<int> loop, std::vector<std::array<int, 3>>& out)
{
    if (loop.size() == 3) {
        out.push_back({loop[0], loop[1], loop[2]});
        return true;
    }
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
        if (ShareFace(a, c))
            continue;
        std::vector<int> rest = loop;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        const std::size_t mark = out.size();
        out.push_back({a, b, c});
        if (Triangulate(rest, out))
            return true;
        out.resize(mark);
    }
    return false;
}

// The six faces, each with its corners counter-clockwise seen from outside
// the cube.
std::array<std::array<int, 4>, 6> kMarchingCubeFaces()
{
    std::array<std::array<int, 4>, 6> faces{};
    int f = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            std::array<int, 4> corners{};
            int n = 0;
            for (int c = 0; c < 8; ++c)
                if (cornerPosition[c][axis] == side)
                    corners[std::size_t(n++)] = c;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3; // u x v = +axis
            const double sign = side ? 1.0 : -1.0;
            auto angle = [&](int c) {
                return sign * std::atan2(cornerPosition[c][v] - 0.5, cornerPosition[c][u] - 0.5);
            };
            std::sort(corners.begin(), corners.end(), [&](int a, int b) { return angle(a) < angle(b); });
            faces[std::size_t(f++)] = corners;
        }
    return faces;
}

// The surface of a case is the boundary of the region around the corners
// below the level. On every face, walking its corners counter-clockwise
// from outside, the iso line runs from the edge where the walk enters a
// run of such corners to the edge where it leaves it; two diagonal corners
// on a face are kept apart. Since both cells of a shared face resolve it the
// same way, neighbouring cells meet without gaps. The lines chain into
// loops across the faces, and each loop becomes a fan of triangles.
Tables Generate()
{
    Tables tables;
    const auto faces = kMarchingCubeFaces();
    for (int c = 0; c < 256; ++c) {
        auto below = [c](int corner) { return (c >> corner) & 1; };
        std::int32_t cut = 0;
        for (int e = 0; e < 12; ++e)
            if (below(edgeCorner[e][0]) != below(edgeCorner[e][1]))
                cut |= 1 << e;
        tables.edges[std::size_t(c)] = cut;

        std::array<int, 12> next;
        next.fill(-1);
        for (const auto& face : faces) {
            int enter = -1;
            // Start the walk just after a corner that is not below, so each
            // run is entered before it is left.
            int start = -1;
            for (int i = 0; i < 4; ++i)
                if (!below(face[std::size_t(i)]))
                    start = i;
            if (start < 0)
                continue;
            for (int step = 0; step < 4; ++step) {
                const int a = face[std::size_t((start + step) % 4)], b = face[std::size_t((start + step + 1) % 4)];
                if (!below(a) && below(b))
                    enter = EdgeBetween(a, b);
                else if (below(a) && !below(b))
                    next[std::size_t(enter)] = EdgeBetween(a, b);
            }
        }

        auto& row = tables.triangles[std::size_t(c)];
        row.fill(-1);
        std::size_t n = 0;
        std::array<bool, 12> used{};
        for (int e = 0; e < 12; ++e) {
            if (next[std::size_t(e)] < 0 || used[std::size_t(e)])
                continue;
            std::vector<int> loop;
            for (int x = e; !used[std::size_t(x)]; x = next[std::size_t(x)]) {
                used[std::size_t(x)] = true;
                loop.push_back(x);
            }
            std::vector<std::array<int, 3>> triangles;
            if (!Triangulate(loop, triangles))
                for (std::size_t i = 1; i + 1 < loop.size(); ++i)
                    triangles.push_back({loop[0], loop[i], loop[i + 1]});
            for (const auto& t : triangles)
                for (int e : t)
                    row[n++] = e;
        }
    }
    return tables;
}

const Tables& GetTables()
{
    static const Tables tables = Generate();
    return tables;
}

} // namespace

const std::array<std::int32_t, 256>& MarchingCubesEdgeTable()
{
    return GetTables().edges;
}

const std::array<std::array<std::int32_t, 16>, 256>& MarchingCubesTriangleTable()
{
    return GetTables().triangles;
}

} // namespace additive
