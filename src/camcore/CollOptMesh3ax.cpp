/*
 * Gathers the triangles of a set of meshes into a chunked store and lists them in a uniform grid
 * over the xy plane, shared between collision meshes. A CollOptMesh3ax asks its proxy for the
 * grid, and the first request runs the TrianglesVector constructor. Its order is fixed: collecting
 * yields the count and radii that the cell size needs, and binning needs the geometry and the
 * cells. Cells hold store indices, and a triangle can be listed in several of them, so a walk over
 * cells uses the visit stamps to handle it once.
 */
#include "camcore/CollOptMesh3ax.h"

#include "cadcam/TMesh.h"
#include "misc/RunTime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cc {


const cadcam::Point3d& CollTri::Vertex(int i) const
{
    if (i < 0 || i >= 3)
        throw std::logic_error("collTri - index out of range");
    return *corners[i];
}

int ExactLog2(std::uint64_t value)
{
    if (value == 0)
        throw std::logic_error("0 is not power of 2");
    // Clearing the lowest set bit leaves 0 just for a power of two: 1024 & 1023 is 0, while 1000 &
    // 999 is 992.
    if ((value & (value - 1)) != 0)
        throw std::logic_error("Input Value is not Exact power of 2");
    int shift = 0;
    while ((value >> shift) != 1)
        ++shift;
    return shift;
}

// chunkMask is declared before chunkShift, so its default is already in place here: 1023 + 1 gives
// a shift of 10. Get then splits index 2500 into chunk 2 and slot 452, which needs a mask of the
// form 2^n - 1.
TriangleStore::TriangleStore() : chunkShift(ExactLog2(chunkMask + 1)) {}

void TriangleStore::Append(CollTri triangle)
{
    // A chunk gets its full capacity at once, so filling it does not reallocate, and growth of the
    // outer vector moves the inner vectors without moving their elements. References to stored
    // triangles therefore survive later appends.
    if (chunks.empty() || chunks.back().size() == chunkMask + 1) {
        chunks.emplace_back();
        chunks.back().reserve(chunkMask + 1);
    }
    chunks.back().push_back(std::move(triangle));
    ++count;
}

// Needs a size of at least 1 in both directions, as size - 1 would wrap for 0. With origin 0, cell
// size 2 and 5 cells, x = 7.3 gives cell 3, x = -4 gives 0 and x = 100 gives 4 instead of 50.
std::pair<std::uint64_t, std::uint64_t> TriangleGridGeometry::CellOf(const cadcam::TPoint2d<double>& p) const
{
    const double dx = std::max(0.0, p.GetX() - origin.GetX());
    const double dy = std::max(0.0, p.GetY() - origin.GetY());
    // Clamped before the conversion: a far point must not overflow it.
    const double fx = std::min(std::floor(dx / cellSizeX), double(size[0] - 1));
    const double fy = std::min(std::floor(dy / cellSizeY), double(size[1] - 1));
    return {static_cast<std::uint64_t>(fx), static_cast<std::uint64_t>(fy)};
}

// Gives the lower corner of a cell. Indices one past the last cell are valid too: Bin passes ix +
// 1 and iy + 1 to get a cell's upper corner.
cadcam::TPoint2d<double> TriangleGridGeometry::CellCorner(std::uint64_t ix, std::uint64_t iy) const
{
    return {origin.GetX() + double(ix) * cellSizeX, origin.GetY() + double(iy) * cellSizeY};
}

void VisitStamps::CheckThread(int thread) const
{
    if (thread < 0 || std::size_t(thread) >= generation.size())
        throw std::out_of_range("visit stamps: thread number outside the prepared slots");
}

void VisitStamps::NewGeneration(int thread)
{
    CheckThread(thread);
    // The low 31 bits mark a generation; wrapping around skips 0, which
    // fresh stamps carry.
    generation[thread] = (generation[thread] + 1) & 0x7fffffff;
    if (generation[thread] == 0)
        generation[thread] = 1;
}

// A mark is the thread's generation with the sign bit set: a visit in generation 5 stores
// 0x80000005. Asking again in generation 5 returns false; in generation 6 the low bits differ, so
// the triangle counts as new without its stamp having been reset. A fresh stamp of 0 lacks the
// sign bit and cannot match.
bool VisitStamps::MarkFirstVisit(std::uint64_t i, int thread)
{
    CheckThread(thread);
    std::int32_t& s = store->Get(i).stamps[thread];
    const std::int32_t g = generation[thread];
    if (s < 0 && (s & 0x7fffffff) == g)
        return false;
    s = static_cast<std::int32_t>(static_cast<std::uint32_t>(g) | 0x80000000u);
    return true;
}

double CollGridCellSize(double radiusSum, std::uint64_t count, const cadcam::G3dBoundingBox<double>& box,
                        bool volumeMode)
{
    const bool empty = !box.IsInitialized();
    const double dx = empty ? 0 : box.GetMaxX() - box.GetMinX();
    const double dy = empty ? 0 : box.GetMaxY() - box.GetMinY();
    const double dz = empty ? 0 : box.GetMaxZ() - box.GetMinZ();
    const double area = dx * dy;
    // This equals the area times max(dz, 1), so a flat or very thin mesh does not drive the cell
    // size towards zero.
    const double m = std::max(dx * dy * dz, area);
    if (volumeMode && std::fabs(m) > 1e-16) {
        // The volume is shared out among n cubes, three per triangle and at most five million. A
        // box of 100 x 100 x 10 with 1000 triangles gives 100000 / 3000 and a cube edge of about
        // 3.218.
        const double n = std::min(3.0 * double(count), 5000000.0);
        double cell = std::pow(m / n, 0.3333333333333333);
        // Continuing with 3.218: kx is 31, and 31 cells reach 99.77, short of 100, so the cell
        // becomes 103.218 / 31, about 3.330. The y test then sees 103.2 and changes nothing.
        const auto kx = static_cast<std::uint64_t>(dx / cell);
        const auto ky = static_cast<std::uint64_t>(dy / cell);
        // So that kx cells span dx and ky cells span dy, with slack.
        if (kx > 0 && double(kx) * cell <= dx)
            cell = (dx + cell) / double(kx);
        if (ky > 0 && double(ky) * cell <= dy)
            cell = (dy + cell) / double(ky);
        return cell;
    }
    // The table entry nearest to the average triangle radius, the upper one
    // on a tie.
    static const double table[] = {0.1, 0.2, 0.25, 0.5, 1, 2, 3, 4, 5, 10};
    // An average of 0.35 doubles to 0.7, below 0.25 + 0.5, and yields 0.25; 0.375 lies on the
    // midpoint and yields 0.5. Without triangles 0 / 0 is NaN, the comparisons all fail and the
    // result is 10.
    const double average = radiusSum / double(count);
    for (std::size_t i = 0; i + 1 < std::size(table); ++i)
        if (table[i] + table[i + 1] > 2 * average)
            return table[i];
    return 10;
}

// Tries 13 axes: the triangle's normal, the three box axes and the nine cross products of a box
// axis with an edge. One axis on which the two projections lie apart proves that they do not meet;
// if none does, they meet. Candidate axes need no unit length, since both projections scale alike.
bool TriangleOverlapsBox(const cadcam::Point3d& p0, const cadcam::Point3d& p1, const cadcam::Point3d& p2, const cadcam::Point3d& centre, const cadcam::Point3d axes[3],
                         const double halfExtents[3])
{
    const cadcam::Point3d corners[3] = {p0, p1, p2};
    auto separates = [&](const cadcam::Point3d& axis) {
        double lo = Dot(axis, corners[0]), hi = lo;
        for (int k = 1; k < 3; ++k) {
            const double v = Dot(axis, corners[k]);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double c = Dot(axis, centre);
        double r = 0;
        for (int i = 0; i < 3; ++i)
            r += halfExtents[i] * std::fabs(Dot(axis, axes[i]));
        // A box spanning 3 to 7 is not separated from a triangle that starts at 7. An edge
        // parallel to a box axis gives a zero cross product; both intervals are then 0 and nothing
        // is separated, so that case needs no extra test.
        return lo > c + r || hi < c - r;
    };
    const cadcam::Point3d edges[3] = {p1 - p0, p2 - p0, p2 - p1};
    if (separates(Cross(edges[0], edges[1])))
        return false;
    for (int i = 0; i < 3; ++i)
        if (separates(axes[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (const cadcam::Point3d& e : edges)
            if (separates(Cross(axes[i], e)))
                return false;
    return true;
}

// Coordinates within tol count as equal and pass the decision on: with tol 0.1, (1, 2, 9) comes
// before (1.05, 3, 0) because of y. If all three are within tol, neither point is smaller.
bool LexicographicallySmaller(const cadcam::Point3d& p, const cadcam::Point3d& q, double tol)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(p[i] - q[i]) > tol)
            return p[i] < q[i];
    return false;
}

namespace {

bool IsDegenerateTriangle(const cadcam::Point3d& p0, const cadcam::Point3d& p1, const cadcam::Point3d& p2, const cadcam::Point3d& normal)
{
    if ((p0 - p1).GetLength() < 1e-12 || (p0 - p2).GetLength() < 1e-12 || (p1 - p2).GetLength() < 1e-12)
        return true;
    const cadcam::Point3d e1 = p1 - p0, e2 = p2 - p0, e3 = p2 - p1;
    // These are squared lengths, so 1e-12 here rejects an edge shorter than 1e-6.
    if (e1.Length2() < 1e-12 || e2.Length2() < 1e-12 || e3.Length2() < 1e-12)
        return true;
    const cadcam::Point3d c = Cross(e1, e2);
    if (std::fabs(c.GetX()) < 1e-12 && std::fabs(c.GetY()) < 1e-12 && std::fabs(c.GetZ()) < 1e-12)
        return true;
    // The length of c is twice the triangle's area. Keeping slivers out gives the stored triangles
    // a usable normal and FaceSweep a determinant to divide by.
    return normal.GetLength() < 1e-12 || c.GetLength() <= 1e-9;
}

// The smallest of four candidate spheres: about the centroid, and about
// the midpoint of each edge when it holds the third corner.
void BoundingSphere(const cadcam::Point3d& p0, const cadcam::Point3d& p1, const cadcam::Point3d& p2, CollTri& triangle)
{
    const cadcam::Point3d centroid = (p0 + p1 + p2) / 3.0;
    cadcam::Point3d best = centroid;
    // For corners (0,0), (4,0) and (0,3) the centroid needs a squared radius of 8.11. The midpoint
    // of the long edge reaches all three corners with 6.25 and wins; the other two midpoints miss
    // the third corner and drop out through 1e308.
    double bestR2 = std::max({(centroid - p0).Length2(), (centroid - p1).Length2(), (centroid - p2).Length2()});
    const cadcam::Point3d* pairs[3][3] = {{&p0, &p1, &p2}, {&p0, &p2, &p1}, {&p1, &p2, &p0}};
    for (const auto& pair : pairs) {
        const cadcam::Point3d m = (*pair[0] + *pair[1]) * 0.5;
        double r2 = (m - *pair[0]).Length2();
        if ((m - *pair[2]).Length2() > r2)
            r2 = 1e308;
        if (r2 < bestR2) {
            bestR2 = r2;
            best = m;
        }
    }
    for (int i = 0; i < 3; ++i)
        triangle.sphereCentre[i] = static_cast<float>(best[i]);
    triangle.sphereRadius = static_cast<float>(std::sqrt(bestR2));
}

} // namespace

// A null list and null entries add nothing. Without any box the grid becomes a single empty cell,
// so CellOf and the cell lists still work.
CollOptMesh3ax::TrianglesVector::TrianglesVector(const CollMeshList& meshes, bool volumeMode)
{
    const int threadSlots = misc::GetThreadSlotCount(true);
    stamps.store = &store;
    stamps.generation.assign(threadSlots, 0);

    cadcam::G3dBoundingBox<double> box;
    double radiusSum = 0;
    if (meshes)
        for (const auto& mesh : *meshes) {
            if (!mesh)
                continue;
            const cadcam::G3dBoundingBox<double>& meshBox = mesh->GetBoundingBox();
            if (meshBox.IsInitialized())
                box.Merge(meshBox);
            Collect(*mesh, radiusSum, threadSlots);
        }
    const bool empty = !box.IsInitialized();
    // Has to come before the divisions and integer conversions below, which give no usable cell
    // index for infinities or NaN.
    if (!empty)
        for (double v : {box.GetMinX(), box.GetMinY(), box.GetMinZ(), box.GetMaxX(), box.GetMaxY(), box.GetMaxZ()})
            if (!std::isfinite(v))
                throw std::runtime_error("The collision grid cannot be built: a mesh has coordinates that are not "
                                         "finite numbers");
    const double dx = empty ? 0 : box.GetMaxX() - box.GetMinX();
    const double dy = empty ? 0 : box.GetMaxY() - box.GetMinY();
    double cell = CollGridCellSize(radiusSum, store.count, box, volumeMode);
    // Wider cells where the finest would exceed the grid's size bound.
    auto cellCount = [&](double c) { return (std::floor(dx / c) + 1) * (std::floor(dy / c) + 1); };
    // The negated test also catches NaN. An infinite cell arises in volume mode when a box exists
    // but all triangles were dropped, since the volume is then divided by 0.
    if (!(cell > 0) || !std::isfinite(cell))
        cell = std::max({dx, dy, 1.0});
    // For an area of 10000 x 10000 and a cell of 1 the count starts near 100 million; after three
    // doublings 1251 x 1251 cells fit under the bound of 4194304.
    while (cellCount(cell) > double(maxCells))
        cell *= 2;

    zOffset = empty ? 0 : -box.GetMinZ();
    geometry.origin = empty ? cadcam::TPoint2d<double>() : cadcam::TPoint2d<double>(box.GetMinX(), box.GetMinY());
    geometry.cellSizeX = geometry.cellSizeY = cell;
    // The extra cell takes the far border: dx = 10 with a cell of 2 gives 6 cells, and x = 10
    // falls into cell 5.
    geometry.size[0] = static_cast<std::uint64_t>(dx / cell) + 1;
    geometry.size[1] = static_cast<std::uint64_t>(dy / cell) + 1;
    CreateCells(geometry.size[0], geometry.size[1]);
    for (std::uint64_t j = 0; j < store.count; ++j)
        Bin(j);

    // Rising zmax; (nearly) equal ones by falling centroid, so that walking
    // a list from its end meets them by rising centroid.
    auto less = [this](std::uint64_t a, std::uint64_t b) {
        const CollTri& ta = store.Get(a);
        const CollTri& tb = store.Get(b);
        const double za = ta.maxCorner.GetZ(), zb = tb.maxCorner.GetZ();
        // RetractQuery works with the same 1e-11, and the early exits in Retract rely on the lists
        // being ordered with that tolerance.
        if (std::fabs(za - zb) > 1e-11)
            return za < zb;
        return LexicographicallySmaller(tb.centroid, ta.centroid, 1e-11);
    };
    // Stable: the tolerant order is not transitive, which an introsort
    // must not meet.
    for (auto& row : cells)
        for (auto& list : row)
            std::stable_sort(list.begin(), list.end(), less);
}

void CollOptMesh3ax::TrianglesVector::Collect(const cadcam::TMesh<double>& mesh, double& radiusSum, int threadSlots)
{
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t) {
        CollTri triangle;
        for (int k = 0; k < 3; ++k)
            triangle.corners[k] = &mesh.GetTrianglePointRef(t, k);
        const cadcam::Point3d& p0 = *triangle.corners[0];
        const cadcam::Point3d& p1 = *triangle.corners[1];
        const cadcam::Point3d& p2 = *triangle.corners[2];
        const cadcam::Point3d cross = Cross(p1 - p0, p2 - p0);
        triangle.normal = cross.NormalizedOrZero();
        // A dropped triangle takes no index, so store indices do not match the mesh's own
        // numbering. It adds no radius either, which keeps radiusSum / count the average of the
        // stored ones.
        if (IsDegenerateTriangle(p0, p1, p2, triangle.normal))
            continue;
        BoundingSphere(p0, p1, p2, triangle);
        // Sized before storing, because MarkFirstVisit indexes the stamps by thread and does not
        // resize them.
        triangle.stamps.assign(threadSlots, 0);
        triangle.centroid = (p0 + p1 + p2) / 3.0;
        triangle.maxCorner = cadcam::ComponentMax(cadcam::ComponentMax(p0, p1), p2);
        // Flipping discards the winding, so a triangle is an obstacle from both sides. FaceSweep
        // takes the later of two plane contacts and so does not depend on the sign.
        if (triangle.normal.GetZ() < 0)
            triangle.normal = -triangle.normal;
        radiusSum += triangle.sphereRadius;
        store.Append(std::move(triangle));
    }
}

void CollOptMesh3ax::TrianglesVector::CreateCells(std::uint64_t nx, std::uint64_t ny)
{
    // Sizes below 1 are refused, so a nonzero createdSize marks a grid that exists.
    if (createdSize[0] != 0 || createdSize[1] != 0)
        throw std::logic_error("Grid aready created");
    if (nx < 1 || ny < 1)
        throw std::logic_error("Grid size shoud be at least 1 in each direction");
    cells.assign(nx, std::vector<std::vector<std::uint64_t>>(ny));
    createdSize[0] = nx;
    createdSize[1] = ny;
}

void CollOptMesh3ax::TrianglesVector::Bin(std::uint64_t j)
{
    const CollTri& triangle = store.Get(j);
    const cadcam::Point3d& p0 = triangle.Vertex(0);
    const cadcam::Point3d& p1 = triangle.Vertex(1);
    const cadcam::Point3d& p2 = triangle.Vertex(2);
    const cadcam::Point3d low = cadcam::ComponentMin(cadcam::ComponentMin(p0, p1), p2);
    const auto lo = geometry.CellOf({low.GetX(), low.GetY()});
    const auto hi = geometry.CellOf({triangle.maxCorner.GetX(), triangle.maxCorner.GetY()});
    const cadcam::Point3d axes[3] = {cadcam::Point3d(1, 0, 0), cadcam::Point3d(0, 1, 0), cadcam::Point3d(0, 0, 1)};
    const double margin = 5e-6;
    // The box spans the triangle's own z range, so the xy position decides. The margin keeps
    // rounding at a cell border from dropping a cell in the range that the triangle just touches.
    const double z0 = low.GetZ() - margin, z1 = triangle.maxCorner.GetZ() + margin;
    for (std::uint64_t ix = lo.first; ix <= hi.first; ++ix)
        for (std::uint64_t iy = lo.second; iy <= hi.second; ++iy) {
            const cadcam::TPoint2d<double> c0 = geometry.CellCorner(ix, iy);
            const cadcam::TPoint2d<double> c1 = geometry.CellCorner(ix + 1, iy + 1);
            const double x0 = c0.GetX() - margin, x1 = c1.GetX() + margin;
            const double y0 = c0.GetY() - margin, y1 = c1.GetY() + margin;
            const cadcam::Point3d centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
            const double half[3] = {(x1 - x0) / 2, (y1 - y0) / 2, (z1 - z0) / 2};
            // The bounding rectangle of a long diagonal triangle covers many cells it does not
            // cross; this test keeps it out of their lists.
            if (!TriangleOverlapsBox(p0, p1, p2, centre, axes, half))
                continue;
            std::vector<std::uint64_t>& list = cells[ix][iy];
            // Growing by ten instead of by a factor keeps the unused room small across what may be
            // millions of lists.
            if (list.size() == list.capacity())
                list.reserve(list.capacity() + 10);
            list.push_back(j);
        }
}

CollOptMesh3ax::TrianglesVectorProxy& CollOptMesh3ax::TrianglesVectorProxy::Get(bool volumeMode)
{
    // Other callers wait here until the build is done. If the constructor throws, the flag stays
    // unset and the next call tries again. With a null mesh list the call still counts as done and
    // triangles stays null, which the CollOptMesh3ax constructor reports.
    std::call_once(built, [&] {
        if (meshes && !triangles)
            triangles = std::make_shared<TrianglesVector>(meshes, volumeMode);
    });
    return *this;
}

// The proxy must not be null. Holding the mesh list as well keeps the meshes alive, and with them
// the points that the stored corners refer to.
CollOptMesh3ax::CollOptMesh3ax(const std::shared_ptr<TrianglesVectorProxy>& proxy, bool volumeMode)
    : triangles(proxy->Get(volumeMode).triangles), meshes(proxy->meshes)
{
    if (!triangles)
        throw std::logic_error("A collision mesh needs a proxy with a mesh list");
}

} // namespace cc
