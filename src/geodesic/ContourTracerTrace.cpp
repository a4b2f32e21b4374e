// The trace: edge samples and level ranges, the sections of every level,
// the sweep over the levels and the removal of isolated contours.
#include "geodesic/GeodesicContourTracer.h"

#include "OpenMeshUtils/OpenMeshUtils.h"
#include "geodesic/MedialAxisFusion.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <set>
#include <stdexcept>

namespace geodesic {

namespace {


// Marks a missing value and, with either sign, starts the searches for a minimum or maximum.
constexpr double kMissing = 1e308;
// Rounds to 1e308 in double, so the marker itself fails the validity test.
constexpr double kTraceUnreached = 1e308 - 1e-12;
// The most representable steps a level moves off the samples.
constexpr int kLevelSteps = 64;

// Negative levels are valid; just the marker, larger values and NaN are turned away.
bool IsValidTrace(double level)
{
    return level < kTraceUnreached;
}

} // namespace

// Runs the whole trace and appends the polylines to out, keeping what is already there. With a
// containment mode set, the contours come from the medial axis and the passed levels are not used.
void GeodesicContourTracer::Trace(const std::vector<double>& levels, PolyLineList& out)
{
    // Comes first because the medial axis and the level search both read the edge samples written
    // here.
    SampleEdgesAndFaces();
    if (!twoFieldMode && nearCurveDistance != 0)
        MarkDriveCurveBand();
    if (containmentMode != 0 || needMedialAxis) {
        GeodesicMedialAxisCreator<Mesh> creator(mesh, &vertexDataProperty, &edgeSamplesProperty, &fieldCalculator,
                                                geodesic.get(), twoFieldMode, sourceCurves, 25.0);
        creator.CreateMedialAxis(medialAxisOption, medialAxis);
    }
    Levels isoContourVecVec;
    if (containmentMode != 0) {
        TraceMedialAxisContours(isoContourVecVec);
    } else {
        TraceIsoContours(levels, isoContourVecVec);
        // Isolated contours go before the refinement, so no work is spent on them. Levels left
        // empty disappear here, after which an index no longer matches the list of requested
        // levels.
        RemoveIsolatedContours(isoContourVecVec);
        if (refineContours)
            RefineAllContours(isoContourVecVec);
        ConnectAlongContainments(isoContourVecVec);
        if (needMedialAxis)
            throw std::runtime_error("todo...");
    }
    for (const std::vector<IsoContour>& level : isoContourVecVec)
        for (const IsoContour& contour : level)
            AppendExtendedPolyLine(contour, out);
}

// Edges must come first, because each face derives its range from the ranges of its edges.
void GeodesicContourTracer::SampleEdgesAndFaces()
{
    for (int i = 0; i < int(mesh->n_edges()); ++i)
        SampleEdge(i);
    for (int i = 0; i < int(mesh->n_faces()); ++i)
        ComputeFaceLevelRange(i);
}

// Samples an edge at its tenths, starting at the to-vertex of halfedge 0. Other methods rely on
// this direction when they turn a parameter into a point.
void GeodesicContourTracer::SampleEdge(int index)
{
    const OpenMesh::EdgeHandle e(index);
    const auto h0 = mesh->halfedge_handle(e, 0);
    const auto vTo = mesh->to_vertex_handle(h0);
    const auto vFrom = mesh->from_vertex_handle(h0);
    const double length = (mesh->point(vFrom) - mesh->point(vTo)).norm();
    std::vector<SamplePointOnEdge>& samples = mesh->property(edgeSamplesProperty, e);
    // Room for the ridge sample too.
    samples.reserve(12);
    // A repeated trace may find twelve samples here. Cutting back to eleven drops the old ridge
    // sample, and the rest are overwritten.
    samples.resize(11);
    // The end samples come straight from the vertex data, so edges that share a vertex agree on
    // its value and contours join across faces.
    samples[0].value = mesh->property(vertexDataProperty, vTo).distance;
    double at[9];
    double values[9];
    // The calculator takes distances from the to-vertex, not fractions: on an edge of length 5 the
    // third sample lies at 1.5.
    for (int k = 1; k <= 9; ++k)
        at[k - 1] = (k / 10.0) * length;
    fieldCalculator.ValuesOnEdge(e, at, 9, values);
    for (int k = 1; k <= 9; ++k)
        samples[std::size_t(k)].value = values[k - 1];
    samples[10].value = mesh->property(vertexDataProperty, vFrom).distance;
    samples[0].t = 0;
    for (int k = 1; k <= 9; ++k)
        samples[std::size_t(k)].t = k / 10.0;
    samples[10].t = 1.0;
    // Done before the range is formed, so a ridge higher than the regular samples still widens it.
    if (!twoFieldMode)
        InsertRidgeSample(e, h0, length, samples);

    LevelRange& range = mesh->property(edgeLevelRangeProperty, e);
    // Starts inverted so that the first valid sample sets both ends. That is why the two tests
    // below are independent and not joined by an else.
    range = {kMissing, -kMissing};
    for (const SamplePointOnEdge& s : samples) {
        if (!IsValidTrace(s.value))
            continue;
        if (s.value < range.first)
            range.first = s.value;
        if (s.value > range.second)
            range.second = s.value;
    }
    // No valid sample was found. The range becomes missing at both ends, and validity of the first
    // end is what later code tests.
    if (range.second == -kMissing)
        range.second = kMissing;
}

// Joins the ranges of the edges and widens the result by the tolerance: edges with 1 to 3 and 2 to
// 5 give 1 - tolerance to 5 + tolerance. Edges without a value are passed over, and a face with no
// valid edge gets a missing range that holds no level.
void GeodesicContourTracer::ComputeFaceLevelRange(int index)
{
    const OpenMesh::FaceHandle f(index);
    bool any = false;
    double low = 0;
    double high = 0;
    for (auto e : mesh->fe_range(f)) {
        const LevelRange& r = mesh->property(edgeLevelRangeProperty, e);
        if (!IsValidTrace(r.first))
            continue;
        const double edgeLow = std::min(r.first, r.second);
        const double edgeHigh = std::max(r.first, r.second);
        low = any ? std::min(low, edgeLow) : edgeLow;
        high = any ? std::max(high, edgeHigh) : edgeHigh;
        any = true;
    }
    LevelRange& range = mesh->property(faceLevelRangeProperty, f);
    range = {kMissing, kMissing};
    if (any)
        range = {low - tolerance, high + tolerance};
}

// Adds the place where the distance peaks inside the edge, which the samples at the tenths could
// miss. The list stays sorted by position.
void GeodesicContourTracer::InsertRidgeSample(OpenMesh::EdgeHandle edge, OpenMesh::HalfedgeHandle,
                                              const double& length, std::vector<SamplePointOnEdge>& samples) const
{
    double maxDist = -1;
    double maxT = -1;
    geodesic->MaxJunctionDistanceOnEdge(edge, maxDist, maxT);
    // Both values still negative means that no peak was reported for this edge.
    if (maxDist < 0 && maxT < 0)
        return;
    const double t = maxT / length;
    // The geodesic gives a raw distance while samples hold levels: distance 7 with offset 1 and
    // stepover 2 becomes level 3. A distance out of range is stored as missing.
    const double level = maxDist >= 0 && maxDist < kTraceUnreached ? (maxDist - offset) / stepover : kMissing;
    // A peak at an end of the edge is left out, since the vertex value is already the sample
    // there.
    if (!(std::abs(t) > 1e-6 && std::abs(t - 1) > 1e-6))
        return;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // A peak on a tenth replaces that sample and the count stays eleven. Otherwise it is
        // inserted, 0.17 going between 0.1 and 0.2, and the count becomes twelve. GetEdgeSamples
        // tells the two cases apart by this count.
        if (std::abs(samples[i].t - t) <= 1e-6) {
            samples[i] = {level, t};
            return;
        }
        if (samples[i].t > t) {
            samples.insert(samples.begin() + std::ptrdiff_t(i), SamplePointOnEdge{level, t});
            return;
        }
    }
}

// Replaces the linear guess between two samples by a bisection on the field itself. Only the point
// of a crossing changes; its sample interval stays. Crossings without valid values at both
// interval ends keep their first position.
void GeodesicContourTracer::RefineCrossings(double level, std::vector<IsoCrossing>& crossings) const
{
    struct Bound
    {
        // The distance along the edge from the to-vertex of halfedge 0, in the same units as the
        // edge length.
        double s = 0;
        double level = 0;
    };
    for (IsoCrossing& crossing : crossings) {
        double narrowDistance = 0;
        if (!IsCrossingSpanLonger(crossing, narrowDistance))
            continue;
        // Keeps the target width above zero: an interval of 0.1 is down to 1e-8 after 24 halvings.
        narrowDistance = std::max(narrowDistance, 1e-8);
        const auto e = crossing.edge;
        // The to-vertex of halfedge 1 is the from-vertex of halfedge 0, so p0 and p1 follow the
        // order of the samples.
        const Point3 p0 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(mesh->halfedge_handle(e, 0))));
        const Point3 p1 = OpenMeshUtils::ToTPoint3d(mesh->point(mesh->to_vertex_handle(mesh->halfedge_handle(e, 1))));
        const double length = mesh->property(geodesic->ep_length_, e);
        const auto at = [&](double s) { return Bound{s, fieldCalculator.ValueOnEdge(e, s)}; };
        Bound leftBound = at(crossing.tLow * length);
        Bound rightBound = at(crossing.tHigh * length);
        if (!IsValidTrace(leftBound.level) || !IsValidTrace(rightBound.level))
            continue;
        // Every step halves the bracket, so the loop ends within about a
        // thousand steps even for a zero width.
        for (int step = 0; step < 1100 && rightBound.s - leftBound.s > narrowDistance; ++step) {
            // One end already lies on the level, and the interpolation after the loop will land on
            // it or very near it.
            if (std::abs(leftBound.level - level) <= 1e-8 || std::abs(rightBound.level - level) <= 1e-8)
                break;
            const Bound midBound = at((leftBound.s + rightBound.s) / 2);
            if (!IsValidTrace(midBound.level))
                break;
            // With the right end exactly on the level, the interpolation below gives a factor of 1
            // and returns this very point.
            if (midBound.level == level) {
                rightBound = midBound;
                break;
            }
            const bool m = (leftBound.level < level && level < midBound.level)
                           || (midBound.level < level && level < leftBound.level);
            const bool n = (midBound.level < level && level < rightBound.level)
                           || (rightBound.level < level && level < midBound.level);
            // Either neither half encloses the level, or both do because the middle lies beyond it
            // while the two ends are on the same side. There is no single half to follow, so the
            // current bracket is used as it is.
            if (m == n)
                break;
            (m ? rightBound : leftBound) = midBound;
        }
        // A last linear step inside the final bracket. Equal end values would divide by zero, so
        // the middle is taken instead.
        const double factor =
            leftBound.level != rightBound.level
                ? std::clamp((level - leftBound.level) / (rightBound.level - leftBound.level), 0.0, 1.0)
                : 0.5;
        const double t = std::clamp((leftBound.s + factor * (rightBound.s - leftBound.s)) / length, 0.0, 1.0);
        crossing.point = p0 * (1 - t) + p1 * t;
    }
}

// Collects the line pieces of one level. The preparation must come first because it sets the types
// read below. The edges lying on the level are handled before the faces, so that AddFaceSections
// is told which edges have already been dealt with.
void GeodesicContourTracer::AddLevelSections(IsoLevelWorkspace& workspace, const double& level,
                                             std::vector<Section>& sections)
{
    PrepareLevel(workspace, level);
    std::vector<bool> isIsoEdge(mesh->n_edges(), false);
    AddIsoEdgeSections(workspace, level, sections, isIsoEdge);
    for (int index : *workspace.candidateFaces) {
        const OpenMesh::FaceHandle f(index);
        const int type = workspace.faceTypes[std::size_t(index)];
        if (type == 2)
            continue;
        // State shared through the workspace: AddSectionFiltered reads it to choose its test, so
        // it has to be set before the sections of this face are added.
        workspace.faceFlag = type == 1;
        std::vector<IsoCrossing> crossings = FaceCrossings(f, level);
        AddFaceSections(workspace, isIsoEdge, f, level, crossings, sections);
    }
}

// The crossings are grouped by edge in the order of the face's edges. A crossing at a corner can
// be reported by both edges that meet there.
std::vector<IsoCrossing> GeodesicContourTracer::FaceCrossings(OpenMesh::FaceHandle face, double level) const
{
    std::vector<IsoCrossing> crossings;
    for (auto e : mesh->fe_range(face))
        AppendEdgeCrossings(e, level, crossings);
    return crossings;
}

void GeodesicContourTracer::PrepareLevel(IsoLevelWorkspace& workspace, double level) const
{
    // Runs for every level: only the faces and edges whose range may hold
    // the level are looked at, the rest stay skipped.
    if (faceInsideCounts.size() != mesh->n_faces())
        IndexLevels();
    // Types of the previous level must not survive, as only the candidates are assigned below.
    // Type 2 means not evaluated.
    std::fill(workspace.faceTypes.begin(), workspace.faceTypes.end(), 2);
    std::fill(workspace.edgeTypes.begin(), workspace.edgeTypes.end(), 2);
    // These point into the buckets and stay valid until the index is built again.
    workspace.candidateFaces = &faceBuckets.At(level);
    workspace.candidateEdges = &edgeBuckets.At(level);
    const auto& faceRanges = mesh->property(faceLevelRangeProperty);
    const auto& evaluate = mesh->property(faceEvaluateProperty);
    // Faces come before edges, since the type of an edge is taken from the faces beside it.
    for (int f : *workspace.candidateFaces)
        workspace.faceTypes[std::size_t(f)] =
            FaceType(faceRanges[std::size_t(f)], faceInsideCounts[std::size_t(f)], evaluate[std::size_t(f)], level);
    const auto& edgeRanges = mesh->property(edgeLevelRangeProperty);
    for (int e : *workspace.candidateEdges)
        workspace.edgeTypes[std::size_t(e)] =
            EdgeType(workspace, OpenMesh::EdgeHandle(e), edgeRanges[std::size_t(e)], level);
}

// Must run again after the ranges or the inside flags change, because PrepareLevel rebuilds the
// index only when the number of faces differs. TraceIsoContours calls it at its start for that
// reason.
void GeodesicContourTracer::IndexLevels() const
{
    faceInsideCounts.assign(mesh->n_faces(), 0);
    for (auto f : mesh->faces())
        for (auto v : mesh->fv_range(f))
            if (mesh->property(vertexDataProperty, v).inside)
                ++faceInsideCounts[std::size_t(f.idx())];
    faceBuckets.Build(mesh->property(faceLevelRangeProperty).data_vector());
    edgeBuckets.Build(mesh->property(edgeLevelRangeProperty).data_vector());
}

// Splits the span of the valid ranges into equal buckets and enters an element in each bucket its
// range touches, so a level needs to look at one bucket. With 1600 ranges over 0 to 50 there are
// 100 buckets of width 0.5; a range from 1.2 to 2.1 goes into buckets 2 to 4, and level 1.7 looks
// into bucket 3.
void LevelBuckets::Build(const std::vector<std::pair<double, double>>& ranges)
{
    low = kMissing;
    high = -kMissing;
    for (const auto& [first, second] : ranges)
        if (IsValidTrace(first)) {
            low = std::min(low, first);
            high = std::max(high, second);
        }
    buckets.clear();
    // Without a valid range the buckets stay empty, and At then returns its empty list.
    if (!(low <= high))
        return;
    // A few dozen elements to a bucket on an even spread.
    const std::size_t count = std::clamp<std::size_t>(ranges.size() / 16, 1, 1024);
    width = (high - low) / double(count);
    // Ranges that share a single value, or a span that overflows, cannot be divided. They go into
    // one bucket, marked by width 0.
    if (!(width > 0) || !std::isfinite(width))
        width = 0;
    buckets.resize(width > 0 ? count : 1);
    const auto bucketOf = [&](double value) {
        if (width == 0)
            return std::size_t(0);
        // The highest value gives an index one past the end, which the clamp moves into the last
        // bucket.
        const double b = std::floor((value - low) / width);
        return std::size_t(std::clamp(b, 0.0, double(buckets.size() - 1)));
    };
    // Elements are entered by rising index, so faces and edges are later visited in index order.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const auto& [first, second] = ranges[i];
        if (!IsValidTrace(first))
            continue;
        const std::size_t last = bucketOf(std::min(second, high));
        for (std::size_t b = bucketOf(first); b <= last; ++b)
            buckets[b].push_back(int(i));
    }
}

// Uses the same rounding as Build, so a level finds the ranges that hold it. The list may also
// contain ranges that merely touch the bucket, so callers still have to compare the exact range. A
// level outside the span, or NaN, gets the empty list.
const std::vector<int>& LevelBuckets::At(double level) const
{
    if (buckets.empty() || !(low <= level && level <= high))
        return none;
    if (width == 0)
        return buckets.front();
    const double b = std::floor((level - low) / width);
    return buckets[std::size_t(std::clamp(b, 0.0, double(buckets.size() - 1)))];
}

// Counts the inside vertices afresh instead of reading the index, and shares the rule in FaceType
// with PrepareLevel.
int GeodesicContourTracer::FaceEvaluationType(OpenMesh::FaceHandle face, double level) const
{
    int inside = 0;
    for (auto v : mesh->fv_range(face))
        if (mesh->property(vertexDataProperty, v).inside)
            ++inside;
    return FaceType(mesh->property(faceLevelRangeProperty, face), inside,
                    mesh->property(faceEvaluateProperty, face), level);
}

// Type 0 is a face with all three vertices inside, type 1 a face not wholly inside but flagged for
// evaluation, and type 2 is left out. The range comes first, so a face that does not hold the
// level is type 2 whatever its flags say.
int GeodesicContourTracer::FaceType(const LevelRange& range, int insideCount, bool nearCurve, double level)
{
    if (!(range.first <= level && level <= range.second))
        return 2;
    if (insideCount == 3)
        return 0;
    return nearCurve ? 1 : 2;
}

// The face types in the workspace must already be set for this level.
int GeodesicContourTracer::EdgeEvaluationType(const IsoLevelWorkspace& workspace, OpenMesh::EdgeHandle edge,
                                              double level) const
{
    return EdgeType(workspace, edge, mesh->property(edgeLevelRangeProperty, edge), level);
}

int GeodesicContourTracer::EdgeType(const IsoLevelWorkspace& workspace, OpenMesh::EdgeHandle edge,
                                    const LevelRange& range, double level) const
{
    if (!(range.first <= level && level <= range.second))
        return 2;
    // The smaller type wins: between a face of type 0 and one of type 1 the edge is type 0 and
    // gets the plain length test. A boundary side has no face and is passed over.
    int type = 2;
    for (int side = 0; side < 2; ++side) {
        const auto h = mesh->halfedge_handle(edge, side);
        if (!mesh->is_boundary(h))
            type = std::min(type, workspace.faceTypes[std::size_t(mesh->face_handle(h).idx())]);
    }
    return type;
}

// Finds stretches of an edge that lie on the level as a whole. The comparison is exact, since
// crossings on such stretches would be arbitrary. Without a candidate list it goes through the
// edges of the whole mesh.
void GeodesicContourTracer::AddIsoEdgeSections(IsoLevelWorkspace& workspace, double level,
                                               std::vector<Section>& sections, std::vector<bool>& isIsoEdge) const
{
    std::vector<int> all;
    if (!workspace.candidateEdges) {
        all.resize(mesh->n_edges());
        std::iota(all.begin(), all.end(), 0);
    }
    for (int index : workspace.candidateEdges ? *workspace.candidateEdges : all) {
        const OpenMesh::EdgeHandle e(index);
        const int type = workspace.edgeTypes[std::size_t(index)];
        if (type == 2)
            continue;
        workspace.faceFlag = type == 1;
        const std::vector<SamplePointOnEdge>& samples = mesh->property(edgeSamplesProperty, e);
        for (std::size_t i = 0; i < samples.size();) {
            if (samples[i].value != level) {
                ++i;
                continue;
            }
            std::size_t last = i;
            while (last + 1 < samples.size() && samples[last + 1].value == level)
                ++last;
            // A single sample on the level is a point and not a stretch. Samples 3 to 6 on the
            // level give one section between their positions.
            if (last != i) {
                AddSectionFiltered(workspace, MakeEqualValueSegment(e, samples, i, last), sections);
                // Set even if the filter drops the section, because the edge lies on the level
                // either way.
                isIsoEdge[std::size_t(e.idx())] = true;
            }
            i = last + 1;
        }
    }
}

// In faces of type 1 a section must pass the band test; elsewhere it just has to be longer than
// the tolerance, which keeps out pieces shrunk to a point.
void GeodesicContourTracer::AddSectionFiltered(const IsoLevelWorkspace& workspace, const Section& section,
                                               std::vector<Section>& sections) const
{
    const bool keep = workspace.faceFlag ? IsSegmentAlongBand(section.Point1, section.Point2)
                                         : SegmentLength(section) > tolerance;
    if (keep)
        sections.push_back(section);
}

// Builds the contour at the drive curve from the source edges themselves rather than from
// interpolated samples. An edge is used if both ends are inside, or if both ends are near the
// drive curves and the segment passes the band test.
void GeodesicContourTracer::AddDriveEdgeSections(std::vector<Section>& sections) const
{
    if (geodesic->sourceEdges_.empty())
        throw std::runtime_error("no drive edges");
    const auto byIndex = [](OpenMesh::EdgeHandle a, OpenMesh::EdgeHandle b) { return a.idx() < b.idx(); };
    // The set removes repeated edges and fixes their order by index, so the sections come out in
    // the same order on each run.
    const std::set<OpenMesh::EdgeHandle, decltype(byIndex)> edges(geodesic->sourceEdges_.begin(),
                                                                   geodesic->sourceEdges_.end(), byIndex);
    // The nearness tests are tried only when there are distance calculators to ask.
    const bool anyCalculator = distanceCalculators && !distanceCalculators->empty();
    for (auto e : edges) {
        const auto h0 = mesh->halfedge_handle(e, 0);
        const auto vFrom = mesh->from_vertex_handle(h0);
        const auto vTo = mesh->to_vertex_handle(h0);
        const Point3 from = OpenMeshUtils::ToTPoint3d(mesh->point(vFrom));
        const Point3 to = OpenMeshUtils::ToTPoint3d(mesh->point(vTo));
        const bool taken = (mesh->property(vertexDataProperty, vFrom).inside &&
                            mesh->property(vertexDataProperty, vTo).inside) ||
                           (anyCalculator && IsVertexNearDriveCurves(vFrom) && IsVertexNearDriveCurves(vTo) &&
                            IsSegmentAlongBand(from, to));
        if (!taken)
            continue;
        Section section;
        section.Point1 = from;
        section.Point2 = to;
        // An edge on the mesh border has a face on just one side, so that side is chosen.
        section.Face = mesh->is_boundary(h0) ? mesh->face_handle(mesh->opposite_halfedge_handle(h0))
                                             : mesh->face_handle(h0);
        sections.push_back(section);
    }
}

Point3 GeodesicContourTracer::PointAtParameter(const Point3& p0, const Point3& p1, const SamplePointOnEdge& sample)
{
    return p0 * (1 - sample.t) + p1 * sample.t;
}

// out[i] belongs to levels[i], and a level without contours stays as an empty list.
void GeodesicContourTracer::TraceIsoContours(const std::vector<double>& levels, Levels& out)
{
    out.clear();
    out.resize(levels.size());
    IndexLevels();
    // Collected once for the whole list of levels, so the edges are not scanned again for each
    // one.
    const std::vector<double> samples = SamplesNearLevels(levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A new workspace for each level, so no flag or type carries over from the one before.
        IsoLevelWorkspace workspace(*mesh);
        TraceIsoLevel(workspace, LevelOffTheSamples(levels[i], samples), out[i]);
    }
}

// Keeps the sample values a level could meet while it is shifted, plus the largest valid one, and
// returns them sorted for the binary search in LevelOffTheSamples. The other samples could not
// affect the result.
std::vector<double> GeodesicContourTracer::SamplesNearLevels(const std::vector<double>& levels) const
{
    // The windows of the values the levels may step through, merged where
    // they overlap.
    std::vector<std::pair<double, double>> windows;
    windows.reserve(levels.size());
    for (double level : levels) {
        double low = level;
        double high = level;
        // As many steps as LevelOffTheSamples may take, in both directions, because the direction
        // is not known before the largest sample is.
        for (int step = 0; step < kLevelSteps; ++step) {
            low = std::nextafter(low, -kMissing);
            high = std::nextafter(high, kMissing);
        }
        // Drops a NaN level, which would upset the sort.
        if (low <= high)
            windows.emplace_back(low, high);
    }
    std::sort(windows.begin(), windows.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& window : windows)
        if (!merged.empty() && window.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, window.second);
        else
            merged.push_back(window);
    std::vector<double> near;
    bool any = false;
    double largest = 0;
    for (const std::vector<SamplePointOnEdge>& edgeSamples : mesh->property(edgeSamplesProperty).data_vector())
        for (const SamplePointOnEdge& s : edgeSamples) {
            if (!IsValidTrace(s.value))
                continue;
            if (!any || s.value > largest)
                largest = s.value;
            any = true;
            // The merged windows do not overlap, so only the last one starting at or before the
            // value can hold it. With windows 1 to 2 and 4 to 5, the value 4.5 is checked against
            // the second.
            const auto after = std::upper_bound(merged.begin(), merged.end(), s.value,
                                                [](double v, const auto& window) { return v < window.first; });
            if (after != merged.begin() && s.value <= std::prev(after)->second)
                near.push_back(s.value);
        }
    // LevelOffTheSamples reads the largest sample from the end of the list, even when it lies
    // outside the windows. A second copy of it does not disturb the search.
    if (any)
        near.push_back(largest);
    std::sort(near.begin(), near.end());
    return near;
}

// Shifts a level by the smallest representable steps until it equals no sample, so the contour
// crosses edges between samples instead of running through vertices. A level that stands for a
// source curve itself is returned unchanged, because TraceIsoLevel treats it separately.
double GeodesicContourTracer::LevelOffTheSamples(double level, const std::vector<double>& sortedSamples) const
{
    if (sortedSamples.empty() || (std::abs(level) <= 10 * tolerance && std::abs(offset) <= 1e-16)
        || (twoFieldMode && std::abs(level - 1) <= 10 * tolerance && std::abs(secondOffset) <= 1e-16))
        return level;
    // Upward as a rule, but downward from the largest sample on, since a step up would leave the
    // field and lose the contour.
    const double towards = level < sortedSamples.back() ? kMissing : -kMissing;
    for (int step = 0; step < kLevelSteps && std::binary_search(sortedSamples.begin(), sortedSamples.end(), level); ++step)
        level = std::nextafter(level, towards);
    return level;
}

// Traces one level into out, which is cleared first and stays empty if no section is found. Level
// 0 without an offset is the drive curve, so its edges are used directly; other levels go through
// the samples.
void GeodesicContourTracer::TraceIsoLevel(IsoLevelWorkspace& workspace, const double& level,
                                          std::vector<IsoContour>& out)
{
    out.clear();
    std::vector<Section> unsortedSections;
    // Wider than the tolerance itself, and the same bound as in LevelOffTheSamples, so both agree
    // on which levels are left unshifted.
    const double isoValueIsSourceEdgeTolerance = 10 * tolerance;
    if (std::abs(level) <= isoValueIsSourceEdgeTolerance && std::abs(offset) <= 1e-16) {
        AddDriveEdgeSections(unsortedSections);
    } else {
        if (twoFieldMode && std::abs(level - 1) <= isoValueIsSourceEdgeTolerance && std::abs(secondOffset) <= 1e-16)
            throw std::runtime_error("todo...");
        AddLevelSections(workspace, level, unsortedSections);
    }
    if (!unsortedSections.empty())
        AssembleIsoContours(level, unsortedSections, out);
}

// A contour goes only if it lies outside the region and is also separated from the neighbouring
// levels; either one alone keeps it. The second test runs only for contours that met the first.
void GeodesicContourTracer::RemoveIsolatedContours(Levels& levels) const
{
    const IsoContourFilter removeCheck(*mesh, vertexDataProperty, levels, 1.5 * normalBlendRadius);
    for (std::vector<IsoContour>& level : levels) {
        // The test reads the list being filtered, so it is replaced only
        // once all of its contours were judged.
        std::vector<IsoContour> kept;
        for (const IsoContour& contour : level)
            if (!(removeCheck.IsOutsideRegion(contour) && removeCheck.IsSeparatedFromNeighbourLevels(contour)))
                kept.push_back(contour);
        level = std::move(kept);
    }
    // Removes levels that lost their last contour as well as those that had none from the start.
    levels.erase(std::remove_if(levels.begin(), levels.end(),
                                [](const std::vector<IsoContour>& level) { return level.empty(); }),
                 levels.end());
}

// Turns the medial axis into contours. The axis has one entry per face, some of them null, and the
// connections of an entry are index pairs into its own points. The resulting pieces carry their
// face and are then fused across faces.
void GeodesicContourTracer::TraceMedialAxisContours(Levels& out) const
{
    std::vector<FusionSegment> segmentVec;
    for (std::size_t f = 0; f < medialAxis.size(); ++f) {
        const auto& segment = medialAxis[f];
        if (!segment)
            continue;
        const OpenMesh::FaceHandle face{int(f)};
        auto fusionPoint = [&](const MedialAxisPoint& m) {
            FusionPoint p;
            p.position = OpenMeshUtils::ToTPoint3d(m.point);
            p.face = face;
            p.value = m.geodesicValue;
            p.secondValue = m.cosAngle;
            return p;
        };
        for (const auto& [a, b] : segment->connections)
            segmentVec.push_back({fusionPoint(segment->points[a]), fusionPoint(segment->points[b]), face});
    }
    std::vector<FusedContour> fusedContours;
    // Trace calls this with a mode other than 0, so mode 1 selects 1 and the remaining modes
    // select 2.
    FuseSegments(containmentMode == 1 ? 1 : 2, segmentVec, fusedContours);
    // Discards earlier contents and leaves exactly one level, which is empty if nothing was fused.
    out.assign(1, {});
    out[0].reserve(fusedContours.size());
    for (const FusedContour& fused : fusedContours) {
        IsoContour contour;
        contour.IsoValue = 0;
        for (const FusionPoint& p : fused) {
            IsoContourPoint point;
            point.position = p.position;
            point.face = p.face;
            // Contours of the axis belong to no level, so the contour and its points carry 0 and
            // the geodesic values used for the fusion are not passed on.
            point.value = 0;
            contour.points.push_back(point);
        }
        out[0].push_back(std::move(contour));
    }
}

} // namespace geodesic
