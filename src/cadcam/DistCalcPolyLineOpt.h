#pragma once

#include "cadcam/G3dBoundingBox.h"
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cadcam {

// Answers, many times over one fixed set of 3D segments, which segment is
// nearest to a point. Segments are sorted into a grid of at most 3 x 3 x 3
// cells, each holding an octree of segment indices; a walk visits the cells
// in growing shells and descends the trees nearest octant first. A query
// first finds the distance in a tighter hierarchy, nearest bounds first,
// and walks only where two segments tie, to name the one the walk meets
// first. Segments can be switched off and the search radius limited. One
// calculator serves one thread at a time; copies share the trees.
class DistCalcPolyLineOpt
{
public:
    using Point = TPoint3d<double>;
    using Line = G3dLine<double>;
    using Box = G3dBoundingBox<double>;

    class PolylineOctree
    {
    public:
        // Null when no segment meets the box; a segment is listed in every
        // leaf whose box it meets.
        static std::shared_ptr<PolylineOctree> Build(const std::vector<Line>& lines, const Box& box,
                                                     std::vector<std::uint64_t> indices, int depth,
                                                     std::size_t leafSize);

        const Box& GetBox() const { return box; }
        const std::vector<std::shared_ptr<PolylineOctree>>& GetChildren() const { return children; }
        const std::vector<std::uint64_t>& GetIndices() const { return indices; }
        std::uint64_t GetFirstIndex() const { return firstIndex; }
        std::uint64_t GetEndIndex() const { return endIndex; }

    private:
        friend class DistCalcPolyLineOpt;

        Box box;
        std::vector<std::shared_ptr<PolylineOctree>> children;
        const std::vector<Line>* lines = nullptr;
        std::vector<std::uint64_t> indices;
        std::uint64_t firstIndex = 0;
        std::uint64_t endIndex = 0;
    };

    DistCalcPolyLineOpt() = default;
    explicit DistCalcPolyLineOpt(const G3dPolyLine<double>& polyline);

    // Collecting: only before Init.
    void AddPolyLine(const G3dPolyLine<double>& polyline);
    void AddLine(const Line& line);
    // Builds the grid and the trees once; throws when nothing was added.
    void Init();

    // Limits every later query to the given distance.
    void SetMaxDistance(double distance);

    // Distance to the nearest segment, with the foot point, its parameter on
    // the segment (0 at its start) and the segment's index. With a limit and
    // nothing within it: the limit, foot = q, t = 0, index 0. Without any
    // active segment: 0, foot = q, t = 0, index 0.
    double CalcMinDistance(const Point& q, Point& foot, double& parameter, std::uint64_t& index);
    double GetDistance(const Point& q);

    void IgnoreLine(std::uint64_t index);
    void UnignoreLine(std::uint64_t index);
    bool IsLineIgnored(std::uint64_t index) const;

    const Line& GetLine(std::uint64_t index) const;
    std::uint64_t GetLineCount() const { return lines.size(); }
    std::uint64_t GetActiveLineCount() const;
    bool IsClosed() const;

    const Box& GetBoundingBox() const { return box; }
    int GetGridSizeX() const { return nx; }
    int GetGridSizeY() const { return ny; }
    int GetGridSizeZ() const { return nz; }
    double GetCellSize() const { return cellSize; }
    bool IsInitDone() const { return initDone; }

private:
    struct QueryState
    {
        bool limit = false;
        double maxDistance = 0;
        // One entry per segment, grown on demand; the ignore mark or 0.
        std::vector<std::uint64_t> stamps;
        std::uint64_t ignoredCount = 0;
    };
    // The grid's trees as flat arrays, every leaf's segment bounds next to
    // each other; built once and shared by copies.
    struct Index;
    struct Search;

    void CheckInitDone() const;
    void CheckNotInitDone() const;
    void CheckIndex(std::uint64_t index) const;
    void GrowStamps();
    double Answer(const Point& q, double squared, std::uint64_t segment, Point& foot, double& parameter,
                  std::uint64_t& index) const;
    double Unanswered(const Point& q, Point& foot, double& parameter, std::uint64_t& index) const;

    Box box;
    int nx = 0, ny = 0, nz = 0;
    double cellSize = 0;
    std::vector<Box> cellBoxes;
    std::vector<Line> lines;
    std::shared_ptr<const Index> trees;
    bool initDone = false;
    QueryState query;
};

// Whether the segment P-Q meets the half-open box [min, max).
bool SegmentIntersectsBox(const TPoint3d<double>& p, const TPoint3d<double>& q, const G3dBoundingBox<double>& box);
double PointBoxSquaredDistance(const TPoint3d<double>& p, const G3dBoundingBox<double>& box);

// Vertex-to-segment distance in both directions: crossing segments with no
// vertex near the other polyline give a positive value.
double PolyLineDistance(const G3dPolyLine<double>& polyline1, const G3dPolyLine<double>& polyline2);
// The smallest distance from a vertex of b to the segments of a.
double MinVertexDistance(const G3dPolyLine<double>& a, const G3dPolyLine<double>& b);
void UpdateMinDistance(DistCalcPolyLineOpt& calculator, const TPoint3d<double>& point, double& minimum);
// The largest, over the polylines of a, of the distance to the nearest
// polyline of b.
double PolyLineSetDistance(const std::vector<G3dPolyLine<double>>& a, const std::vector<G3dPolyLine<double>>& b);

} // namespace cadcam
