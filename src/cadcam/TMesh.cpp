#include "cadcam/TMesh.h"

#include "cadcam/IndexHashTable.h"
#include "cadcam/PointCompare.h"
#include "cadcam/TMeshBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace cadcam {

namespace {

// Rewrites every point index of the triangles through the map, appending
// them to the output.
template <typename T>
void AppendRemapped(const std::vector<TTriangle<T>>& triangles, const std::vector<std::uint32_t>& map,
                    std::vector<TTriangle<T>>& out)
{
    for (TTriangle<T> triangle : triangles) {
        for (int k = 0; k < 3; ++k)
            triangle.SetPointIndex(k, map[triangle.GetPointIndex(k)]);
        out.push_back(triangle);
    }
}

// Sorts entries with key[3] and index by the keys in turn, then the index.
// The order is total, so any sort gives the same result; large inputs,
// which arrive in index order, take stable radix passes over the first key
// and then order each run of equal first keys by the rest, which is faster
// than comparing throughout.
template <typename Entry>
void SortByKeysThenIndex(std::vector<Entry>& entries)
{
    const auto less = [](const Entry& a, const Entry& b) {
        if (a.key[0] != b.key[0])
            return a.key[0] < b.key[0];
        if (a.key[1] != b.key[1])
            return a.key[1] < b.key[1];
        if (a.key[2] != b.key[2])
            return a.key[2] < b.key[2];
        return a.index < b.index;
    };
    const std::size_t n = entries.size();
    bool inIndexOrder = true;
    for (std::size_t i = 1; i < n && inIndexOrder; ++i)
        inIndexOrder = entries[i - 1].index < entries[i].index;
    if (n < 4096 || !inIndexOrder) {
        std::sort(entries.begin(), entries.end(), less);
        return;
    }
    constexpr int digitBits = 16;
    constexpr std::size_t digits = std::size_t(1) << digitBits;
    std::vector<Entry> buffer(n);
    std::vector<std::size_t> start(digits + 1);
    for (int shift = 0; shift < 64; shift += digitBits) {
        const auto digitOf = [shift](const Entry& e) { return std::size_t((e.key[0] >> shift) & (digits - 1)); };
        std::fill(start.begin(), start.end(), 0);
        for (const Entry& e : entries)
            ++start[digitOf(e) + 1];
        // One digit for all: the pass would change nothing.
        if (start[digitOf(entries.front()) + 1] == n)
            continue;
        for (std::size_t d = 0; d < digits; ++d)
            start[d + 1] += start[d];
        for (const Entry& e : entries)
            buffer[start[digitOf(e)]++] = e;
        entries.swap(buffer);
    }
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && entries[j].key[0] == entries[i].key[0])
            ++j;
        if (j - i > 1)
            std::sort(entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(j), less);
        i = j;
    }
}

// The points kept so far, found again by their neighbourhood: a point that
// does not match the latest kept point may still lie within the tolerance of
// an earlier one that the exact order put elsewhere (copies of a vertex on an
// edge at x = 0 whose x differs by noise are sorted apart by the points
// between them in y).
template <typename T>
class NearPointGrid
{
public:
    static constexpr std::uint32_t none = IndexHashTable::none;

    NearPointGrid(const std::vector<TPoint3d<T>>& points_, T tolerance_)
        : points(points_), tolerance(tolerance_), cell(16 * tolerance_)
    {
    }

    // The first kept point equal to p per axis within the tolerance that
    // allowed accepts.
    template <typename Allowed>
    std::uint32_t FindEarliest(const TPoint3d<T>& p, Allowed&& allowed) const
    {
        if (!Usable(p))
            return none;
        // The search reaches twice the tolerance, so that rounding in the
        // cell of a point at the tolerance's edge cannot hide it.
        std::array<T, 2> range[3];
        std::size_t count[3];
        for (int a = 0; a < 3; ++a) {
            range[a] = {Cell(p[a] - 2 * tolerance), Cell(p[a] + 2 * tolerance)};
            count[a] = range[a][1] > range[a][0] ? 2 : 1;
        }
        std::uint32_t earliest = none;
        for (std::size_t i = 0; i < count[0]; ++i)
            for (std::size_t j = 0; j < count[1]; ++j)
                for (std::size_t k = 0; k < count[2]; ++k) {
                    const Key key{range[0][i], range[1][j], range[2][k]};
                    for (std::uint32_t at = heads.Find(Hash(key), [&](std::uint32_t h) { return keys[h] == key; });
                         at != none; at = next[at])
                        if (at < earliest && AreCoordinatesEqual(points[at], p, tolerance) && allowed(at))
                            earliest = at;
                }
        return earliest;
    }

    // Takes in the points kept since the last call.
    void Sync()
    {
        while (keys.size() < points.size())
            Add(static_cast<std::uint32_t>(keys.size()));
    }

private:
    void Add(std::uint32_t index)
    {
        const TPoint3d<T>& p = points[index];
        keys.resize(std::size_t(index) + 1);
        next.resize(std::size_t(index) + 1, none);
        if (!Usable(p))
            return;
        const Key key{Cell(p[0]), Cell(p[1]), Cell(p[2])};
        keys[index] = key;
        const auto [head, added] =
            heads.FindOrInsert(Hash(key), [&](std::uint32_t h) { return keys[h] == key; }, index);
        if (!added) {
            next[index] = next[head];
            next[head] = index;
        }
    }

    using Key = std::array<T, 3>;

    static std::size_t Hash(const Key& key)
    {
        std::uint64_t h = 0;
        for (const T v : key)
            h ^= std::bit_cast<std::uint64_t>(double(v)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return std::size_t(h);
    }

    // A coordinate that is not finite equals nothing within a tolerance.
    static bool Usable(const TPoint3d<T>& p)
    {
        return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }

    // Adding zero turns -0 into +0, so that both land in one cell.
    T Cell(T v) const { return std::floor(v / cell) + T(0); }

    const std::vector<TPoint3d<T>>& points;
    T tolerance;
    T cell;
    IndexHashTable heads;
    std::vector<Key> keys;
    std::vector<std::uint32_t> next;
};

// Points are kept in the exact order; a further point, also in that order,
// finds the kept point it joins: the latest when they are equal per axis
// within the tolerance, else the earliest such one. An earlier one can only
// be near when a kept x (or, within the latest x, a kept y) below the
// point's lies within the tolerance, so the grid of kept points is filled
// only once such a point comes.
template <typename T>
class NearPointFinder
{
public:
    static constexpr std::uint32_t none = NearPointGrid<T>::none;

    NearPointFinder(std::vector<TPoint3d<T>>& kept_, T tolerance_)
        : kept(kept_), tolerance(tolerance_), grid(kept_, tolerance_)
    {
    }

    template <typename Allowed>
    std::uint32_t Find(const TPoint3d<T>& p, Allowed&& allowed)
    {
        if (kept.empty())
            return none;
        const TPoint3d<T>& latest = kept.back();
        const auto last = static_cast<std::uint32_t>(kept.size() - 1);
        if (AreCoordinatesEqual(p, latest, tolerance) && allowed(last))
            return last;
        if (!(tolerance > 0) || !std::isfinite(tolerance))
            return none;
        const T reach = 2 * tolerance;
        bool near = (latest.GetX() < p.GetX() ? latest.GetX() : belowX) >= p.GetX() - reach;
        if (!near && latest.GetX() == p.GetX())
            near = (latest.GetY() < p.GetY() ? latest.GetY() : belowY) >= p.GetY() - reach;
        if (!near)
            return none;
        grid.Sync();
        return grid.FindEarliest(p, allowed);
    }

    std::uint32_t Keep(const TPoint3d<T>& p)
    {
        if (!kept.empty()) {
            const TPoint3d<T>& latest = kept.back();
            if (latest.GetX() != p.GetX()) {
                belowX = latest.GetX();
                belowY = -std::numeric_limits<T>::infinity();
            } else if (latest.GetY() != p.GetY()) {
                belowY = latest.GetY();
            }
        }
        kept.push_back(p);
        return static_cast<std::uint32_t>(kept.size() - 1);
    }

private:
    std::vector<TPoint3d<T>>& kept;
    T tolerance;
    NearPointGrid<T> grid;
    T belowX = -std::numeric_limits<T>::infinity();
    T belowY = -std::numeric_limits<T>::infinity();
};

// The merge joins the points of different sources that meet at its cursors;
// copies within the tolerance that the exact order keeps apart are joined
// here, again only when no source has a point on both sides. A joined point
// takes the coordinates of its lowest source.
template <typename T>
void JoinNearCopiesOfOtherSources(std::vector<TPoint3d<T>>& points, std::vector<TTriangle<T>>& triangles,
                                  const std::vector<std::uint32_t>& sourceStart,
                                  const std::vector<std::uint32_t>& sourceList, T tolerance)
{
    const std::size_t n = points.size();
    if (n < 2 || !(tolerance > 0) || !std::isfinite(tolerance))
        return;
    std::vector<TPoint3d<T>> kept;
    kept.reserve(n);
    NearPointFinder<T> finder(kept, tolerance);
    std::vector<std::uint32_t> keptOf(n);
    // The output points joined in each kept point, the first being its own.
    std::vector<std::uint32_t> firstOf;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> joinedInto;
    bool joined = false;
    for (std::uint32_t q = 0; q < n; ++q) {
        const auto shareASource = [&](std::uint32_t a) {
            for (std::uint32_t i = sourceStart[a]; i < sourceStart[a + 1]; ++i)
                for (std::uint32_t j = sourceStart[q]; j < sourceStart[q + 1]; ++j)
                    if (sourceList[i] == sourceList[j])
                        return true;
            return false;
        };
        const auto allowed = [&](std::uint32_t k) {
            if (shareASource(firstOf[k]))
                return false;
            const auto more = joinedInto.find(k);
            if (more != joinedInto.end())
                for (const std::uint32_t a : more->second)
                    if (shareASource(a))
                        return false;
            return true;
        };
        std::uint32_t k = finder.Find(points[q], allowed);
        if (k == NearPointFinder<T>::none) {
            k = finder.Keep(points[q]);
            firstOf.push_back(q);
        } else {
            joined = true;
            std::vector<std::uint32_t>& more = joinedInto[k];
            std::uint32_t lowest = firstOf[k];
            for (const std::uint32_t a : more)
                if (sourceList[sourceStart[a]] < sourceList[sourceStart[lowest]])
                    lowest = a;
            if (sourceList[sourceStart[q]] < sourceList[sourceStart[lowest]])
                kept[k] = points[q];
            more.push_back(q);
        }
        keptOf[q] = k;
    }
    if (!joined)
        return;
    for (TTriangle<T>& triangle : triangles)
        for (int c = 0; c < 3; ++c)
            triangle.SetPointIndex(c, keptOf[triangle.GetPointIndex(c)]);
    points = std::move(kept);
}

} // namespace

template <typename T>
void TMesh<T>::AssignFromBuilder(const TMeshBuilder<T>& builder)
{
    const PointContainer& soup = *builder.GetPoints();
    const TriangleContainer& soupTriangles = *builder.GetTriangles();
    if (soupTriangles.empty()) {
        Clear();
        return;
    }
    for (const Triangle& triangle : soupTriangles)
        for (int k = 0; k < 3; ++k)
            if (triangle.GetPointIndex(k) >= soup.size())
                throw std::logic_error("index out of range");

    // Sorted by the exact coordinate order (ties by index, so that the
    // result does not depend on the sort), then grouped: a point joins the
    // run whose first point it equals per axis within the point tolerance.
    struct Entry
    {
        std::uint64_t key[3];
        std::uint32_t index;
    };
    std::vector<Entry> sorted(soup.size());
    for (std::size_t i = 0; i < soup.size(); ++i) {
        const Point& p = soup[i];
        sorted[i] = {{OrderedCoordinateKey(p.GetX()), OrderedCoordinateKey(p.GetY()), OrderedCoordinateKey(p.GetZ())},
                     static_cast<std::uint32_t>(i)};
    }
    SortByKeysThenIndex(sorted);

    std::vector<std::uint32_t> runOf(soup.size());
    PointContainer merged;
    const T pointTolerance = T(DefaultPointTolerance());
    NearPointFinder<T> finder(merged, pointTolerance);
    const auto any = [](std::uint32_t) { return true; };
    for (const Entry& entry : sorted) {
        const Point& p = soup[entry.index];
        std::uint32_t run = finder.Find(p, any);
        if (run == NearPointFinder<T>::none)
            run = finder.Keep(p);
        runOf[entry.index] = run;
    }

    this->tolerance = builder.GetTolerance();
    if (builder.GetTriangles() != this->triangles) {
        this->triangles->clear();
        this->triangles->reserve(soupTriangles.size());
        AppendRemapped(soupTriangles, runOf, *this->triangles);
    } else {
        for (Triangle& triangle : *this->triangles)
            for (int k = 0; k < 3; ++k)
                triangle.SetPointIndex(k, runOf[triangle.GetPointIndex(k)]);
    }
    if (builder.GetPoints() == this->points)
        this->points = std::make_shared<PointContainer>(std::move(merged));
    else
        *this->points = std::move(merged);
    if (builder.GetNormals() != this->normals)
        *this->normals = *builder.GetNormals();
    boxStale = true;
}

template <typename T>
void TMesh<T>::MergeMeshes(const std::vector<const TMesh*>& others)
{
    for (const TMesh* other : others)
        if (std::fabs(other->tolerance - this->tolerance) > T(1e-12))
            throw std::logic_error("Could not merge two meshes with different point coordinates precision");
    this->CheckTriangleCorners();
    for (const TMesh* other : others)
        other->CheckTriangleCorners();

    // Every source with points, this mesh first. A source that shares this
    // mesh's vectors is copied before this mesh's contents are taken out.
    struct Source
    {
        const PointContainer* points = nullptr;
        const TriangleContainer* triangles = nullptr;
        PointContainer ownPoints;
        TriangleContainer ownTriangles;
        bool owned = false;
        std::vector<std::uint32_t> newIndex;
    };
    std::vector<Source> sources(1);
    sources.reserve(others.size() + 1);
    for (const TMesh* other : others) {
        if (other->points->empty())
            continue;
        Source& source = sources.emplace_back();
        source.points = other->points.get();
        source.triangles = other->triangles.get();
        if (other->points == this->points || other->triangles == this->triangles) {
            source.ownPoints = *other->points;
            source.ownTriangles = *other->triangles;
            source.owned = true;
        }
    }
    if (!this->points->empty()) {
        sources.front().ownPoints.swap(*this->points);
        sources.front().ownTriangles.swap(*this->triangles);
        sources.front().owned = true;
    } else {
        this->triangles->clear();
        sources.erase(sources.begin());
    }
    std::size_t totalPoints = 0, totalTriangles = 0;
    for (Source& source : sources) {
        if (source.owned) {
            source.points = &source.ownPoints;
            source.triangles = &source.ownTriangles;
        }
        source.newIndex.reserve(source.points->size());
        totalPoints += source.points->size();
        totalTriangles += source.triangles->size();
    }

    PointContainer& outPoints = *this->points;
    TriangleContainer& outTriangles = *this->triangles;
    outPoints.reserve(totalPoints);
    outTriangles.reserve(totalTriangles);

    // A min-heap of cursors by exact point order; the source number breaks
    // ties so that the order is total.
    struct Cursor
    {
        std::size_t source;
        std::size_t position;
    };
    auto pointOf = [&](const Cursor& c) -> const Point& { return (*sources[c.source].points)[c.position]; };
    auto later = [&](const Cursor& a, const Cursor& b) {
        const int order = ComparePointsExact(pointOf(a), pointOf(b));
        return order != 0 ? order > 0 : a.source > b.source;
    };
    std::vector<Cursor> heap;
    for (std::size_t s = 0; s < sources.size(); ++s)
        heap.push_back({s, 0});
    std::make_heap(heap.begin(), heap.end(), later);

    auto finish = [&](Source& source) {
        AppendRemapped(*source.triangles, source.newIndex, outTriangles);
        source.ownPoints = PointContainer();
        source.ownTriangles = TriangleContainer();
        source.newIndex = std::vector<std::uint32_t>();
    };

    // The sources of every output point, for joining near copies below.
    std::vector<std::uint32_t> sourceStart{0}, sourceList;
    sourceStart.reserve(totalPoints + 1);
    sourceList.reserve(totalPoints);
    std::vector<Cursor> group;
    while (heap.size() > 1) {
        // The group: the least cursor and those whose points equal it per
        // axis within the tolerance.
        group.clear();
        std::pop_heap(heap.begin(), heap.end(), later);
        group.push_back(heap.back());
        heap.pop_back();
        const Point representativeCandidate = pointOf(group.front());
        while (!heap.empty() && AreCoordinatesEqual(pointOf(heap.front()), representativeCandidate, this->tolerance)) {
            std::pop_heap(heap.begin(), heap.end(), later);
            group.push_back(heap.back());
            heap.pop_back();
        }
        std::sort(group.begin(), group.end(), [](const Cursor& a, const Cursor& b) { return a.source < b.source; });
        const Point representative = pointOf(group.front());
        const auto newIndex = static_cast<std::uint32_t>(outPoints.size());
        // Highest source first, so that sources running out in the same step
        // hand over their triangles in descending order.
        for (auto c = group.rbegin(); c != group.rend(); ++c) {
            Source& source = sources[c->source];
            source.newIndex.push_back(newIndex);
            if (++c->position == source.points->size()) {
                finish(source);
                continue;
            }
            heap.push_back(*c);
            std::push_heap(heap.begin(), heap.end(), later);
        }
        outPoints.push_back(representative);
        for (const Cursor& c : group)
            sourceList.push_back(static_cast<std::uint32_t>(c.source));
        sourceStart.push_back(static_cast<std::uint32_t>(sourceList.size()));
    }
    if (!heap.empty()) {
        Cursor last = heap.front();
        Source& source = sources[last.source];
        for (; last.position < source.points->size(); ++last.position) {
            source.newIndex.push_back(static_cast<std::uint32_t>(outPoints.size()));
            outPoints.push_back((*source.points)[last.position]);
            sourceList.push_back(static_cast<std::uint32_t>(last.source));
            sourceStart.push_back(static_cast<std::uint32_t>(sourceList.size()));
        }
        finish(source);
    }
    JoinNearCopiesOfOtherSources(outPoints, outTriangles, sourceStart, sourceList, this->tolerance);
    outPoints.shrink_to_fit();
    boxStale = true;
}

template <typename T>
void TMesh<T>::CompactPoints(TMesh& mesh)
{
    const auto& points = *mesh.GetPoints();
    const auto& triangles = *mesh.GetTriangles();
    constexpr std::uint32_t unused = ~std::uint32_t(0);
    std::vector<std::uint32_t> newIndex(points.size(), unused);
    std::vector<std::uint32_t> order;
    for (const auto& triangle : triangles)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = triangle.GetPointIndex(k);
            if (p >= points.size())
                throw std::logic_error("index out of range");
            if (newIndex[p] == unused) {
                newIndex[p] = static_cast<std::uint32_t>(order.size());
                order.push_back(p);
            }
        }
    if (order.size() == points.size())
        return;
    auto newPoints = std::make_shared<PointContainer>();
    newPoints->reserve(order.size());
    for (std::uint32_t p : order)
        newPoints->push_back(points[p]);
    auto newTriangles = std::make_shared<TriangleContainer>(triangles);
    for (auto& triangle : *newTriangles)
        for (int k = 0; k < 3; ++k)
            triangle.SetPointIndex(k, newIndex[triangle.GetPointIndex(k)]);
    const T tolerance = mesh.GetTolerance();
    mesh = TMesh(newPoints, newTriangles);
    mesh.SetTolerance(tolerance);
}

template class TMesh<double>;

} // namespace cadcam
