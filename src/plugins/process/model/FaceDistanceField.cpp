#include "plugins/process/model/FaceDistanceField.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/FaceTools.h"
#include "visual/Scene.h"

#include <BRepAdaptor_Curve2d.hxx>
#include <BSplCLib_CacheParams.hxx>
#include <BSplSLib.hxx>
#include <BRepClass_FClassifier.hxx>
#include <BRepClass_FaceExplorer.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <PLib.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <gp_Vec2d.hxx>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::process {

namespace {

constexpr GridPoint Neighbours[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

GridPoint offset(const GridPoint& p, const GridPoint& by) { return {p.uidx + by.uidx, p.vidx + by.vidx}; }

bool tracing() { return vtl::AppLogger::inst().isEnabled(vtl::LogLevel::trace); }

void traceDistanceField(const std::string& text) { vtl::AppLogger::inst().trace(text); }

// OpenCASCADE's errors leave this code as standard ones.
template <typename Body>
auto occ(Body&& body)
{
    try {
        return body();
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("face distance field: ") + failure.GetMessageString());
    }
}

std::int32_t floorIndex(double x)
{
    const double f = std::floor(x);
    if (!(f > -2147483000.0 && f < 2147483000.0))
        throw std::runtime_error("face distance field: the grid index " + std::to_string(f) + " is out of range");
    return std::int32_t(f);
}

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a block comes from the heap: a huge page would be mostly empty.
constexpr std::size_t MappedTable = 4 * HugePage;

std::size_t mappedSize(std::size_t bytes) { return (bytes + HugePage - 1) / HugePage * HugePage; }

} // namespace

void* allocateTable(std::size_t bytes)
{
    // Every table starts as zero bytes, on the heap as in a mapping.
    if (bytes < MappedTable) {
        if (void* block = std::calloc(bytes ? bytes : 1, 1))
            return block;
        throw std::bad_alloc();
    }
    // Mapped with a huge page of slack, then trimmed to a huge-page boundary:
    // only aligned ranges can be backed by huge pages.
    const std::size_t size = mappedSize(bytes);
    void* mapped = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t tail = start + HugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: where the system has no huge pages the table works on
    // small ones.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void releaseTable(void* block, std::size_t bytes) noexcept
{
    if (bytes < MappedTable)
        std::free(block);
    else
        munmap(block, mappedSize(bytes));
}

// The evaluator turns the B-spline patch of a node into a polynomial in the
// span's local parameters, evaluates it along the parameter of the higher
// degree (v when both are equal) and then along the other one. The first
// step depends only on the grid line of that parameter and on the patch, so
// it is done once for each line and patch; a node then costs the second
// step. Every operation is the evaluator's, in its order, so the
// derivatives are its own to the last bit. That holds only where each
// node's patch is the one the evaluator would take whatever it evaluated
// before: a node exactly on the parameter bounds (where it evaluates
// locally) and a grid line that the span search and the cache test place
// in different spans are left to the evaluator.
struct EikonalBase::LineDerivatives
{
    // One grid line's span: its slot among the spans, its local parameter
    // and the factor of its derivative.
    struct Line
    {
        int span = -1;
        double local = 0, inverse = 0;
    };
    bool uFirst = false;  // u is the parameter evaluated first
    int minDegree = 0, maxDegree = 0, cacheColumns = 0;
    std::int32_t imin = 0, jmin = 0, imax = -1, jmax = -1;
    std::vector<Line> columns, rows;
    int innerSpans = 0;
    // Per line of the first parameter and span of the other: the values
    // and first derivatives along the first parameter, 2 * cacheColumns.
    std::vector<double> transient;
    std::vector<unsigned char> direct;  // per column, then per row: left to the evaluator

    bool covers(std::int32_t i, std::int32_t j) const
    {
        return i >= imin && i <= imax && j >= jmin && j <= jmax && !direct[std::size_t(i - imin)] &&
               !direct[columns.size() + std::size_t(j - jmin)];
    }

    void derivatives(std::int32_t i, std::int32_t j, gp_Vec& su, gp_Vec& sv) const
    {
        const Line& column = columns[std::size_t(i - imin)];
        const Line& row = rows[std::size_t(j - jmin)];
        const Line& inner = uFirst ? row : column;
        const std::size_t line = uFirst ? std::size_t(i - imin) : std::size_t(j - jmin);
        double* coefficients =
            const_cast<double*>(&transient[(line * std::size_t(innerSpans) + std::size_t(inner.span)) *
                                           std::size_t(2 * cacheColumns)]);
        double result[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        PLib::EvalPolynomial(inner.local, 1, minDegree, 3, coefficients[0], result[0]);
        PLib::NoDerivativeEvalPolynomial(inner.local, minDegree, 3, minDegree * 3, coefficients[cacheColumns], result[6]);
        if (uFirst) {
            sv.SetCoord(result[3], result[4], result[5]);
            su.SetCoord(result[6], result[7], result[8]);
        } else {
            su.SetCoord(result[3], result[4], result[5]);
            sv.SetCoord(result[6], result[7], result[8]);
        }
        su.Multiply(column.inverse);
        sv.Multiply(row.inverse);
    }

    static std::unique_ptr<LineDerivatives> make(const Handle(Geom_Surface)& basis, const GeomAdaptor_Surface& evaluator,
                                                 const Grid<double>& grid, double h)
    {
        const auto spline = Handle(Geom_BSplineSurface)::DownCast(basis);
        if (spline.IsNull() || spline->IsURational() || spline->IsVRational() || spline->IsUPeriodic() ||
            spline->IsVPeriodic() || evaluator.GetType() != GeomAbs_BSplineSurface)
            return nullptr;
        auto lines = std::make_unique<LineDerivatives>();
        const int du = spline->UDegree(), dv = spline->VDegree();
        lines->uFirst = du > dv;
        lines->minDegree = std::min(du, dv);
        lines->maxDegree = std::max(du, dv);
        lines->cacheColumns = 3 * (lines->minDegree + 1);
        lines->imin = grid.imin;
        lines->imax = grid.imax;
        lines->jmin = grid.jmin;
        lines->jmax = grid.jmax;
        const TColStd_Array1OfReal& uknots = spline->UKnotSequence();
        const TColStd_Array1OfReal& vknots = spline->VKnotSequence();
        // The span of every line as the cache finds it; the span starts in
        // the order met, for the patches below.
        struct Span
        {
            int index;
            double start, length;
        };
        std::vector<Span> uspans, vspans;
        const auto place = [h](int degree, const TColStd_Array1OfReal& knots, double first, double last,
                               std::int32_t from, std::int32_t to, std::vector<Line>& out,
                               std::vector<Span>& spans, std::vector<unsigned char>& direct) {
            for (std::int32_t k = from; k <= to; ++k) {
                const double x = k * h;
                BSplCLib_CacheParams params(degree, Standard_False, knots);
                double located = x;
                params.LocateParameter(located, knots);
                Line line;
                // Exactly on a bound the evaluator takes the local path; a
                // line whose located span fails the cache test would get
                // whichever span the evaluator held before.
                const bool left = x == first || x == last || !params.IsCacheValid(x);
                direct.push_back(left ? 1 : 0);
                if (!left) {
                    std::size_t slot = 0;
                    while (slot < spans.size() && spans[slot].index != params.SpanIndex)
                        ++slot;
                    if (slot == spans.size())
                        spans.push_back({params.SpanIndex, params.SpanStart, params.SpanLength});
                    const double length = 0.5 * params.SpanLength;
                    const double start = params.SpanStart + length;
                    line.span = int(slot);
                    line.inverse = 1.0 / length;
                    line.local = (x - start) * line.inverse;
                }
                out.push_back(line);
            }
        };
        place(du, uknots, evaluator.FirstUParameter(), evaluator.LastUParameter(), grid.imin, grid.imax, lines->columns,
              uspans, lines->direct);
        place(dv, vknots, evaluator.FirstVParameter(), evaluator.LastVParameter(), grid.jmin, grid.jmax, lines->rows,
              vspans, lines->direct);
        // Every patch met, as the evaluator's cache builds it.
        TColStd_Array2OfReal patch(1, lines->maxDegree + 1, 1, lines->cacheColumns);
        std::vector<std::vector<double>> patches(uspans.size() * vspans.size());
        for (std::size_t a = 0; a < uspans.size(); ++a)
            for (std::size_t b = 0; b < vspans.size(); ++b) {
                const Span &pu = uspans[a], &pv = vspans[b];
                const double lengthU = 0.5 * pu.length, lengthV = 0.5 * pv.length;
                BSplSLib::BuildCache(pu.start + lengthU, pv.start + lengthV, lengthU, lengthV, Standard_False,
                                     Standard_False, du, dv, pu.index, pv.index, uknots, vknots, spline->Poles(),
                                     spline->Weights(), patch);
                const double* cells = &patch(patch.LowerRow(), patch.LowerCol());
                patches[a * vspans.size() + b].assign(cells, cells + patch.Length());
            }
        const std::vector<Line>& outerLines = lines->uFirst ? lines->columns : lines->rows;
        lines->innerSpans = int(lines->uFirst ? vspans.size() : uspans.size());
        lines->transient.assign(outerLines.size() * std::size_t(lines->innerSpans) * std::size_t(2 * lines->cacheColumns), 0.0);
        for (std::size_t o = 0; o < outerLines.size(); ++o) {
            if (outerLines[o].span < 0)
                continue;
            for (int s = 0; s < lines->innerSpans; ++s) {
                const std::size_t a = lines->uFirst ? std::size_t(outerLines[o].span) : std::size_t(s);
                const std::size_t b = lines->uFirst ? std::size_t(s) : std::size_t(outerLines[o].span);
                std::vector<double>& poles = patches[a * vspans.size() + b];
                PLib::EvalPolynomial(outerLines[o].local, 1, lines->maxDegree, lines->cacheColumns, poles[0],
                                     lines->transient[(o * std::size_t(lines->innerSpans) + std::size_t(s)) *
                                                      std::size_t(2 * lines->cacheColumns)]);
            }
        }
        return lines;
    }
};

EikonalBase::EikonalBase(double tolerance, const TopoDS_Face& face) : tolerance(tolerance), face(face)
{
    if (!std::isfinite(tolerance) || tolerance <= 0)
        throw std::invalid_argument("the distance field's tolerance must be a finite number above 0, not " +
                                    std::to_string(tolerance));
    surface = occ([&] { return BRep_Tool::Surface(face); });
    if (surface.IsNull())
        throw std::invalid_argument("the face of the distance field has no surface");
    evaluator = occ([&] { return std::make_unique<GeomAdaptor_Surface>(surface); });
    h = occ([&] { return vtl::geometry::EstimateGridSize(face, tolerance); });
    if (!std::isfinite(h) || h <= 0)
        throw std::runtime_error("the face gives no usable grid step (" + std::to_string(h) + ") for tolerance " +
                                 std::to_string(tolerance));
}

EikonalBase::~EikonalBase() = default;

GridPoint EikonalBase::cornerIndex(double u, double v, int k, double h)
{
    const std::int32_t iu = floorIndex(u / h), iv = floorIndex(v / h);
    switch (k) {
    case 1: return {iu, iv};
    case 2: return {iu + 1, iv};
    case 3: return {iu + 1, iv + 1};
    case 4: return {iu, iv + 1};
    default: throw std::logic_error("illegal point index");
    }
}

gp_Pnt2d EikonalBase::cornerPoint(double u, double v, int k) const
{
    const GridPoint p = cornerIndex(u, v, k);
    return {p.uidx * h, p.vidx * h};
}

void EikonalBase::initAcceptedSet()
{
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    occ([&] { BRepTools::UVBounds(face, umin, umax, vmin, vmax); });
    const std::int32_t imin = floorIndex(umin / h) - 2, imax = floorIndex(umax / h) + 2;
    const std::int32_t jmin = floorIndex(vmin / h) - 2, jmax = floorIndex(vmax / h) + 2;
    const std::int64_t nodes = (std::int64_t(imax) - imin + 1) * (std::int64_t(jmax) - jmin + 1);
    if (nodes > MaxNodes)
        throw std::runtime_error("the distance field would need " + std::to_string(nodes) + " nodes, more than " +
                                 std::to_string(MaxNodes) + ": choose a larger tolerance");
    grid = Grid<double>(imin, jmin, imax, jmax, Unreached);
    Handle(Geom_Surface) basis = surface;
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis))
        basis = trimmed->BasisSurface();
    metricSpread = basis->IsKind(STANDARD_TYPE(Geom_Plane))                ? Constant
                   : basis->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ? ByColumn
                                                                            : ByNode;
    metrics = Grid<NodeMetric>(imin, jmin, metricSpread == Constant ? imin : imax,
                               metricSpread == ByNode ? jmax : jmin);
    lines.reset();
    if (metricSpread == ByNode)
        lines = occ([&] { return LineDerivatives::make(basis, *evaluator, grid, h); });
    states = Grid<unsigned char>(imin, jmin, imax, jmax, Unclassified);
    accepted = Grid<bool>(imin, jmin, imax, jmax, false);
    seeds.clear();
    classifyNodes();

    TopTools_MapOfShape seen;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        if (!seen.Add(it.Current()))
            continue;
        occ([&] {
            initEdge(TopoDS::Edge(it.Current()));
            return 0;
        });
    }
    std::sort(seeds.begin(), seeds.end(), [this](const GridPoint& a, const GridPoint& b) {
        return grid.index(a.uidx, a.vidx) < grid.index(b.uidx, b.vidx);
    });
    traceDistanceField("A set initialized\n");
    logGrid("Grid value table:\n");
}

std::vector<gp_Pnt2d> EikonalBase::edgeSamples(const TopoDS_Edge& edge) const
{
    const BRepAdaptor_Curve2d adaptor(edge, face);
    const double s = 0.9 * h;
    const double length = GCPnts_AbscissaPoint::Length(adaptor);
    const double steps = std::floor(length / s) + 1;
    if (!std::isfinite(steps) || steps > double(MaxNodes))
        throw std::runtime_error("an edge of the face is too long for the grid step");
    const int n = int(steps);
    const double ds = length / n;
    const double start = adaptor.FirstParameter(), end = adaptor.LastParameter();
    std::vector<gp_Pnt2d> samples;
    samples.reserve(std::size_t(n) + 1);
    samples.push_back(adaptor.Value(start));
    for (int j = 1; j < n; ++j) {
        const GCPnts_AbscissaPoint at(adaptor, j * ds, start);
        // A position the curve cannot find is left out; its neighbours seed
        // the nodes round it.
        if (at.IsDone())
            samples.push_back(adaptor.Value(at.Parameter()));
    }
    samples.push_back(adaptor.Value(end));
    return samples;
}

void EikonalBase::initEdge(const TopoDS_Edge& edge)
{
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    double pfirst = 0, plast = 0;
    const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(edge, face, pfirst, plast);
    // A degenerate edge (a pole's seam) has no 3D curve to measure from.
    if (curve.IsNull() || onFace.IsNull())
        return;
    // Neighbouring samples share corners; a node seeded once from this edge
    // would only repeat its projection with the same result.
    std::vector<GridPoint> corners;
    for (const gp_Pnt2d& sample : edgeSamples(edge))
        for (int k = 1; k <= 4; ++k)
            corners.push_back(cornerIndex(sample.X(), sample.Y(), k));
    const auto before = [](const GridPoint& a, const GridPoint& b) {
        return a.vidx != b.vidx ? a.vidx < b.vidx : a.uidx < b.uidx;
    };
    std::sort(corners.begin(), corners.end(), before);
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    GeomAPI_ProjectPointOnCurve projection;
    projection.Init(curve, first, last);
    for (const GridPoint& node : corners)
        initPoint({node.uidx * h, node.vidx * h}, projection, node);
}

void EikonalBase::initPoint(const gp_Pnt2d& p2, GeomAPI_ProjectPointOnCurve& projection, const GridPoint& node)
{
    if (!grid.contains(node.uidx, node.vidx))
        return;
    const gp_Pnt p = surface->Value(p2.X(), p2.Y());
    projection.Perform(p);
    if (projection.NbPoints() == 0)
        return;
    const double d = projection.LowerDistance();
    double& value = grid.at(node.uidx, node.vidx);
    auto& isAccepted = accepted.at(node.uidx, node.vidx);
    if (isAccepted && std::abs(value) <= d)
        return;
    // A node the outline's polygon places more than the band away from it
    // keeps that side, as it does for the solvers; only a node in the band
    // waits on the exact classifier, which costs more than the projection.
    const unsigned char scanned = states.at(node.uidx, node.vidx);
    const State state = scanned == Inside ? ExactIn : scanned == Outside ? ExactOut : exactState(node);
    if (!isAccepted)
        seeds.push_back(node);
    isAccepted = 1;
    value = state == ExactIn ? d : state == ExactOn ? 0.0 : -d;
    if (tracing())
        traceDistanceField(vtl::common::format("A point initialized: {} {}\n", p2.X(), p2.Y()));
}

void EikonalBase::classifyNodes()
{
    // The outline in parameter space as a polygon, every edge use with its
    // own curve on the face (both sides of a seam count).
    struct Segment
    {
        gp_Pnt2d p, q;
    };
    std::vector<Segment> segments;
    // The first and the last segment of every edge use.
    std::vector<std::pair<std::size_t, std::size_t>> uses;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        double first = 0, last = 0;
        if (BRep_Tool::CurveOnSurface(edge, face, first, last).IsNull())
            continue;
        const BRepAdaptor_Curve2d curve(edge, face);
        const double length = GCPnts_AbscissaPoint::Length(curve);
        const double pieces = std::clamp(std::ceil(length / (0.25 * h)), 8.0, double(MaxNodes));
        const int n = int(pieces);
        gp_Pnt2d previous = curve.Value(curve.FirstParameter());
        uses.emplace_back(segments.size(), segments.size() + std::size_t(n) - 1);
        for (int k = 1; k <= n; ++k) {
            // (last - first) * n / n may miss last by a unit in the last place.
            const double at = k == n ? curve.LastParameter()
                                     : curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * k / n;
            const gp_Pnt2d next = curve.Value(at);
            segments.push_back({previous, next});
            previous = next;
        }
    }
    // The edges' curves meet only to rounding: a circle's end lies 1e-14
    // off its start, so a row through that point would see two ends, one
    // on each side of it, and count the crossing twice. Ends that nearly
    // meet are made one point, so that the polygon closes exactly and the
    // half-open count below sees every vertex once.
    std::vector<gp_Pnt2d*> ends;
    ends.reserve(2 * uses.size());
    for (const auto& [head, tail] : uses) {
        ends.push_back(&segments[head].p);
        ends.push_back(&segments[tail].q);
    }
    std::sort(ends.begin(), ends.end(), [](const gp_Pnt2d* a, const gp_Pnt2d* b) { return a->X() < b->X(); });
    const double join = 0.01 * h;
    for (std::size_t k = 1; k < ends.size(); ++k)
        for (std::size_t m = k; m-- > 0 && ends[k]->X() - ends[m]->X() < 2 * join;)
            if (ends[m]->Distance(*ends[k]) < join) {
                *ends[k] = *ends[m];
                break;
            }
    // Even-odd spans along each row of nodes; a crossing is counted on the
    // half-open range of its segment so that a vertex counts once.
    std::vector<std::vector<double>> crossings(std::size_t(grid.nv));
    for (const Segment& s : segments) {
        const double y0 = s.p.Y(), y1 = s.q.Y();
        if (y0 == y1)
            continue;
        const double lo = std::min(y0, y1), hi = std::max(y0, y1);
        const std::int32_t j0 = std::max(grid.jmin, floorIndex(lo / h)), j1 = std::min(grid.jmax, floorIndex(hi / h) + 1);
        for (std::int32_t j = j0; j <= j1; ++j) {
            const double v = j * h;
            if (v < lo || v >= hi)
                continue;
            crossings[std::size_t(j - grid.jmin)].push_back(s.p.X() + (v - y0) * (s.q.X() - s.p.X()) / (y1 - y0));
        }
    }
    for (std::int32_t j = grid.jmin; j <= grid.jmax; ++j) {
        auto& row = crossings[std::size_t(j - grid.jmin)];
        std::sort(row.begin(), row.end());
        std::size_t next = 0;
        bool inside = false;
        for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
            while (next < row.size() && row[next] < i * h) {
                inside = !inside;
                ++next;
            }
            states.at(i, j) = inside ? Inside : Outside;
        }
    }
    // Nodes close to the polygon are left to the exact classifier.
    const double band = 0.75 * h;
    for (const Segment& s : segments) {
        const std::int32_t i0 = std::max(grid.imin, floorIndex((std::min(s.p.X(), s.q.X()) - band) / h));
        const std::int32_t i1 = std::min(grid.imax, floorIndex((std::max(s.p.X(), s.q.X()) + band) / h) + 1);
        const std::int32_t j0 = std::max(grid.jmin, floorIndex((std::min(s.p.Y(), s.q.Y()) - band) / h));
        const std::int32_t j1 = std::min(grid.jmax, floorIndex((std::max(s.p.Y(), s.q.Y()) + band) / h) + 1);
        const gp_Vec2d along(s.p, s.q);
        const double length2 = along.SquareMagnitude();
        for (std::int32_t j = j0; j <= j1; ++j)
            for (std::int32_t i = i0; i <= i1; ++i) {
                const gp_Pnt2d node(i * h, j * h);
                const gp_Vec2d to(s.p, node);
                const double t = length2 > 0 ? std::clamp(to.Dot(along) / length2, 0.0, 1.0) : 0.0;
                if (node.Distance(s.p.Translated(along * t)) < band)
                    states.at(i, j) = Unclassified;
            }
    }
}

EikonalBase::State EikonalBase::exactState(const GridPoint& node)
{
    unsigned char& state = states.at(node.uidx, node.vidx);
    if (state < ExactIn) {
        // Tolerance 1e-5, the bounding-box pre-test and a gap check of 0.1.
        if (!explorer) {
            explorer = std::make_unique<BRepClass_FaceExplorer>(face);
            explorer->SetMaxTolerance(0.1);
            explorer->SetUseBndBox(true);
        }
        BRepClass_FClassifier classifier;
        classifier.Perform(*explorer, gp_Pnt2d(node.uidx * h, node.vidx * h), 1e-5);
        const TopAbs_State verdict = classifier.State();
        state = verdict == TopAbs_IN ? ExactIn : verdict == TopAbs_ON ? ExactOn : ExactOut;
    }
    return State(state);
}

bool EikonalBase::isOut(const GridPoint& node)
{
    const unsigned char state = states.at(node.uidx, node.vidx);
    if (state == Unclassified)
        return exactState(node) == ExactOut;
    return state == Outside || state == ExactOut;
}

void EikonalBase::metricRecords(const GridPoint& node, MetricRecord& axis, MetricRecord& diagonal) const
{
    gp_Pnt p;
    gp_Vec su, sv;
    if (lines && lines->covers(node.uidx, node.vidx))
        lines->derivatives(node.uidx, node.vidx, su, sv);
    else
        evaluator->D1(node.uidx * h, node.vidx * h, p, su, sv);
    MetricRecord m;
    m.E = su.Dot(su);
    m.F = su.Dot(sv);
    m.G = sv.Dot(sv);
    const double det = m.E * m.G - m.F * m.F;
    m.valid = true;
    if (!(std::abs(det) > 0) || !std::isfinite(det)) {
        m.singular = true;
        axis = diagonal = m;
        return;
    }
    m.a11 = m.G / det;
    m.a12 = -m.F / det;
    m.a22 = m.E / det;
    const double a11 = m.a11, a12 = m.a12, a22 = m.a22, E = m.E, F = m.F, G = m.G;
    axis = diagonal = m;
    axis.c1 = a11 * a11 * E + a12 * a12 * G + 2 * a11 * a12 * F;
    axis.c2 = 2 * (a11 * a12 * E + a12 * a22 * G + a11 * a22 * F + a12 * a12 * F);
    axis.c3 = a12 * a12 * E + a22 * a22 * G + 2 * a12 * a22 * F;
    const double p1 = a11 + a12, q = a12 + a22, r = a12 - a11, s = a22 - a12;
    diagonal.c1 = (p1 * p1 * E + q * q * G + 2 * p1 * q * F) / 2;
    diagonal.c2 = (a12 * a12 - a11 * a11) * E + (a22 * a22 - a12 * a12) * G + 2 * F * (a12 * a22 - a11 * a12);
    diagonal.c3 = (r * r * E + s * s * G + 2 * r * s * F) / 2;
}

MetricRecord EikonalBase::axisMetric(const GridPoint& node) const
{
    MetricRecord axis, diagonal;
    metricRecords(node, axis, diagonal);
    return axis;
}

MetricRecord EikonalBase::diagonalMetric(const GridPoint& node) const
{
    MetricRecord axis, diagonal;
    metricRecords(node, axis, diagonal);
    return diagonal;
}

[[gnu::always_inline]] inline const NodeMetric& EikonalBase::nodeMetric(const GridPoint& node)
{
    const GridPoint at{metricSpread == Constant ? metrics.imin : node.uidx, metricSpread == ByNode ? node.vidx : metrics.jmin};
    NodeMetric& cached = metrics.at(at.uidx, at.vidx);
    if (cached.filled()) [[likely]]
        return cached;
    fillNodeMetric(cached, at);
    return cached;
}

namespace {

// A node's cached records from the surface's derivatives there, by the
// operations of metricRecords and fillNodeMetric in their order, so that
// they are the same to the last bit; marked singular where the metric is.
[[gnu::always_inline]] inline void stencilRecords(const gp_Vec& su, const gp_Vec& sv, double h, NodeMetric& out)
{
    const double E = su.Dot(su), F = su.Dot(sv), G = sv.Dot(sv);
    const double det = E * G - F * F;
    if (!(std::abs(det) > 0) || !std::isfinite(det)) {
        out.setSingular();
        return;
    }
    const double a11 = G / det, a12 = -F / det, a22 = E / det;
    out.c1[0] = a11 * a11 * E + a12 * a12 * G + 2 * a11 * a12 * F;
    out.c2[0] = 2 * (a11 * a12 * E + a12 * a22 * G + a11 * a22 * F + a12 * a12 * F);
    out.c3[0] = a12 * a12 * E + a22 * a22 * G + 2 * a12 * a22 * F;
    const double p1 = a11 + a12, q = a12 + a22, r = a12 - a11, s = a22 - a12;
    out.c1[1] = (p1 * p1 * E + q * q * G + 2 * p1 * q * F) / 2;
    out.c2[1] = (a12 * a12 - a11 * a11) * E + (a22 * a22 - a12 * a12) * G + 2 * F * (a12 * a22 - a11 * a12);
    out.c3[1] = (r * r * E + s * s * G + 2 * r * s * F) / 2;
    out.lengthA[0] = h * std::sqrt(E);
    out.lengthB[0] = h * std::sqrt(G);
    out.lengthA[1] = h * std::sqrt(E + 2 * F + G);
    out.lengthB[1] = h * std::sqrt(E - 2 * F + G);
}

#if defined(__SSE2__)
// stencilRecords for two nodes at once, the first in the low lane: each
// lane goes through its operations in their order, so each record is the
// one stencilRecords gives, at half the divisions and square roots.
[[gnu::always_inline]] inline void stencilRecordPair(const gp_Vec& su0, const gp_Vec& sv0, const gp_Vec& su1,
                                                     const gp_Vec& sv1, double h, NodeMetric& first, NodeMetric& second)
{
    const auto both = [](double low, double high) { return _mm_set_pd(high, low); };
    const __m128d ux = both(su0.X(), su1.X()), uy = both(su0.Y(), su1.Y()), uz = both(su0.Z(), su1.Z());
    const __m128d vx = both(sv0.X(), sv1.X()), vy = both(sv0.Y(), sv1.Y()), vz = both(sv0.Z(), sv1.Z());
    const __m128d E = ux * ux + uy * uy + uz * uz, F = ux * vx + uy * vy + uz * vz, G = vx * vx + vy * vy + vz * vz;
    const __m128d det = E * G - F * F;
    const __m128d a11 = G / det, a12 = _mm_xor_pd(F, _mm_set1_pd(-0.0)) / det, a22 = E / det;
    const __m128d two = _mm_set1_pd(2), hh = _mm_set1_pd(h);
    const __m128d c1 = a11 * a11 * E + a12 * a12 * G + two * a11 * a12 * F;
    const __m128d c2 = two * (a11 * a12 * E + a12 * a22 * G + a11 * a22 * F + a12 * a12 * F);
    const __m128d c3 = a12 * a12 * E + a22 * a22 * G + two * a12 * a22 * F;
    const __m128d p1 = a11 + a12, q = a12 + a22, r = a12 - a11, s = a22 - a12;
    const __m128d d1 = (p1 * p1 * E + q * q * G + two * p1 * q * F) / two;
    const __m128d d2 = (a12 * a12 - a11 * a11) * E + (a22 * a22 - a12 * a12) * G + two * F * (a12 * a22 - a11 * a12);
    const __m128d d3 = (r * r * E + s * s * G + two * r * s * F) / two;
    const __m128d lA = hh * _mm_sqrt_pd(E), lB = hh * _mm_sqrt_pd(G);
    const __m128d dA = hh * _mm_sqrt_pd(E + two * F + G), dB = hh * _mm_sqrt_pd(E - two * F + G);
    double dets[2];
    _mm_storeu_pd(dets, det);
    const auto store = [&](int lane, NodeMetric& out) {
        if (!(std::abs(dets[lane]) > 0) || !std::isfinite(dets[lane])) {
            out.setSingular();
            return;
        }
        const auto at = [lane](__m128d x) { return lane == 0 ? _mm_cvtsd_f64(x) : _mm_cvtsd_f64(_mm_unpackhi_pd(x, x)); };
        out.set(false, {at(c1), at(c2), at(c3), at(lA), at(lB)});
        out.set(true, {at(d1), at(d2), at(d3), at(dA), at(dB)});
    };
    store(0, first);
    store(1, second);
}
#endif

// The nodes of a run of records along a row: the sweep's front reaches a
// node's row neighbours soon after the node.
constexpr std::int32_t MetricRun = 64;

} // namespace

// One node's record costs a chain of dependent divisions and square roots
// that the visit waits for; the records of a run, worked out side by side,
// overlap theirs.
[[gnu::noinline]] void EikonalBase::fillMetricRun(const GridPoint& at)
{
    const std::int32_t j = at.vidx;
    const std::int32_t first = metrics.imin + (at.uidx - metrics.imin) / MetricRun * MetricRun;
    const std::int32_t last = std::min(first + MetricRun - 1, metrics.imax);
    gp_Vec su[MetricRun], sv[MetricRun];
    std::int32_t nodes[MetricRun];
    int count = 0;
    for (std::int32_t i = first; i <= last; ++i)
        if (!metrics.at(i, j).filled() && lines->covers(i, j)) {
            lines->derivatives(i, j, su[count], sv[count]);
            nodes[count++] = i;
        }
    int k = 0;
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2)
        stencilRecordPair(su[k], sv[k], su[k + 1], sv[k + 1], h, metrics.at(nodes[k], j), metrics.at(nodes[k + 1], j));
#endif
    for (; k < count; ++k)
        stencilRecords(su[k], sv[k], h, metrics.at(nodes[k], j));
}

// Out of line: the visits that find the record filled, nearly all, stay
// short.
[[gnu::noinline]] void EikonalBase::fillNodeMetric(NodeMetric& cached, const GridPoint& at)
{
    if (metricSpread == ByNode && lines && lines->covers(at.uidx, at.vidx)) {
        fillMetricRun(at);
        return;
    }
    MetricRecord axis, diagonal;
    occ([&] {
        metricRecords(at, axis, diagonal);
        return 0;
    });
    if (axis.singular) {
        cached.setSingular();
        return;
    }
    const double E = axis.E, F = axis.F, G = axis.G;
    cached.set(false, {axis.c1, axis.c2, axis.c3, h * std::sqrt(E), h * std::sqrt(G)});
    cached.set(true, {diagonal.c1, diagonal.c2, diagonal.c3, h * std::sqrt(E + 2 * F + G), h * std::sqrt(E - 2 * F + G)});
}

// One stencil's update from its two upwind neighbours: `a` along the first
// stencil direction, `b` along the second, each taken from the minus side
// (+1) or the plus side (-1) of the node. The cross term of the quadratic
// turns with the sides, and the two-neighbour solution stands only when its
// characteristic comes from between them; otherwise the nearer neighbour's
// straight step does. On a stretched surface (a cylinder's angle against its
// height) a fixed cross term or a one-sided step of the isotropic formula
// cuts the distance short by the stretch.
[[gnu::always_inline]] inline double EikonalBase::stencilUpdate(double a, int sideA, double b, int sideB, const StencilMetric& m, double h2) const
{
    const double alongA = a < Unreached ? a + m.lengthA : Unreached;
    const double alongB = b < Unreached ? b + m.lengthB : Unreached;
    if (a >= Unreached || b >= Unreached)
        return std::min(alongA, alongB);
    const double c2 = sideA * sideB * m.c2;
    const double A = m.c1 + c2 + m.c3;
    const double B = 2 * m.c1 * a + c2 * (a + b) + 2 * m.c3 * b;
    const double C = m.c1 * a * a + c2 * a * b + m.c3 * b * b - h2;
    const double discriminant = B * B - 4 * A * C;
    if (A > 0 && discriminant >= 0) {
        const double t = (B + std::sqrt(discriminant)) / (2 * A);
        const double xa = t - a, xb = t - b;
        if (m.c1 * xa + c2 / 2 * xb >= 0 && c2 / 2 * xa + m.c3 * xb >= 0)
            return std::min({t, alongA, alongB});
    }
    return std::min(alongA, alongB);
}

[[gnu::always_inline]] inline void EikonalBase::neighbourValues(const GridPoint& n, double (&values)[8]) const
{
    const std::int32_t i = n.uidx, j = n.vidx;
    if (i > grid.imin && i < grid.imax && j > grid.jmin && j < grid.jmax) {
        // Away from the border all eight are in the table.
        const double* at = &grid.cells[grid.index(i, j)];
        const std::ptrdiff_t row = std::ptrdiff_t(grid.nu);
        values[0] = at[-1];
        values[1] = at[1];
        values[2] = at[-row];
        values[3] = at[row];
        values[4] = at[-row - 1];
        values[5] = at[row + 1];
        values[6] = at[-row + 1];
        values[7] = at[row - 1];
        return;
    }
    values[0] = value(i - 1, j);
    values[1] = value(i + 1, j);
    values[2] = value(i, j - 1);
    values[3] = value(i, j + 1);
    values[4] = value(i - 1, j - 1);
    values[5] = value(i + 1, j + 1);
    values[6] = value(i + 1, j - 1);
    values[7] = value(i - 1, j + 1);
}

[[gnu::always_inline]] inline double EikonalBase::stencilAt(const double (&v)[8], const NodeMetric& m, bool diagonal) const
{
    // The axis stencil's directions are (1, 0) and (0, 1), the diagonal
    // one's (1, 1) and (-1, 1).
    const int k = diagonal ? 4 : 0;
    return stencilUpdate(std::min(v[k], v[k + 1]), v[k] <= v[k + 1] ? 1 : -1, std::min(v[k + 2], v[k + 3]),
                         v[k + 2] <= v[k + 3] ? 1 : -1, m.stencil(diagonal), diagonal ? 2 * h * h : h * h);
}

// The smaller of the two stencils' updates, as
// std::min(stencilAt(v, m, false), stencilAt(v, m, true)) gives it to the
// last bit: the axis stencil in one lane, the diagonal one in the other, each
// lane through the same operations in the same order as stencilUpdate, its
// branches turned into masks. A visit then waits on one square root and one
// division instead of two of each, and takes no jump on the stencils'
// cases, which the sweep meets in no order a predictor could learn.
[[gnu::always_inline]] inline double EikonalBase::bothStencils(const double (&v)[8], const NodeMetric& m) const
{
#if defined(__SSE2__)
    // _mm_set_pd takes the second lane first.
    const __m128d lowA = _mm_set_pd(v[4], v[0]), highA = _mm_set_pd(v[5], v[1]);
    const __m128d lowB = _mm_set_pd(v[6], v[2]), highB = _mm_set_pd(v[7], v[3]);
    // _mm_min_pd(x, y) is x < y ? x : y, std::min(y, x) to the sign of a zero.
    const __m128d a = _mm_min_pd(highA, lowA), b = _mm_min_pd(highB, lowB);
    // The cross term turns where one direction's neighbour is taken from
    // the minus side and the other's from the plus side.
    const __m128d turn = _mm_and_pd(_mm_xor_pd(_mm_cmple_pd(lowA, highA), _mm_cmple_pd(lowB, highB)), _mm_set1_pd(-0.0));
    const __m128d c1 = _mm_load_pd(m.c1), c3 = _mm_load_pd(m.c3);
    const __m128d c2 = _mm_xor_pd(_mm_load_pd(m.c2), turn);
    const __m128d unreached = _mm_set1_pd(Unreached);
    const __m128d aReached = _mm_cmplt_pd(a, unreached), bReached = _mm_cmplt_pd(b, unreached);
    const auto select = [](__m128d mask, __m128d yes, __m128d no) {
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    };
    const __m128d alongA = select(aReached, a + _mm_load_pd(m.lengthA), unreached);
    const __m128d alongB = select(bReached, b + _mm_load_pd(m.lengthB), unreached);
    const __m128d two = _mm_set1_pd(2), four = _mm_set1_pd(4), zero = _mm_setzero_pd();
    const __m128d h2 = _mm_set_pd(2 * h * h, h * h);
    const __m128d A = c1 + c2 + c3;
    const __m128d B = two * c1 * a + c2 * (a + b) + two * c3 * b;
    const __m128d C = c1 * a * a + c2 * a * b + c3 * b * b - h2;
    const __m128d discriminant = B * B - four * A * C;
    // Lanes without a root give a value that the mask below drops.
    const __m128d t = (B + _mm_sqrt_pd(discriminant)) / (two * A);
    const __m128d xa = t - a, xb = t - b, half = c2 / two;
    const __m128d between = _mm_and_pd(_mm_cmpge_pd(c1 * xa + half * xb, zero), _mm_cmpge_pd(half * xa + c3 * xb, zero));
    const __m128d solved = _mm_and_pd(_mm_and_pd(_mm_and_pd(aReached, bReached), _mm_cmpgt_pd(A, zero)),
                                      _mm_and_pd(_mm_cmpge_pd(discriminant, zero), between));
    const __m128d update = select(solved, _mm_min_pd(alongB, _mm_min_pd(alongA, t)), _mm_min_pd(alongB, alongA));
    const double axis = _mm_cvtsd_f64(update), diagonal = _mm_cvtsd_f64(_mm_unpackhi_pd(update, update));
    return std::min(axis, diagonal);
#else
    return std::min(stencilAt(v, m, false), stencilAt(v, m, true));
#endif
}

double EikonalBase::metricUpdate(const GridPoint& n, bool diagonal)
{
    const NodeMetric& m = nodeMetric(n);
    if (m.singular())
        return Unreached;
    double v[8];
    neighbourValues(n, v);
    return stencilAt(v, m, diagonal);
}

void EikonalBase::metricUpdates(const GridPoint& n, double& axis, double& diagonal)
{
    const NodeMetric& m = nodeMetric(n);
    if (m.singular()) {
        axis = diagonal = Unreached;
        return;
    }
    double v[8];
    neighbourValues(n, v);
    axis = stencilAt(v, m, false);
    diagonal = stencilAt(v, m, true);
}

double EikonalBase::axisUpdate(const GridPoint& n) { return metricUpdate(n, false); }
double EikonalBase::diagonalUpdate(const GridPoint& n) { return metricUpdate(n, true); }

double EikonalBase::axisUpdateEuclid(const GridPoint& n) const
{
    const std::int32_t i = n.uidx, j = n.vidx;
    const double a = std::min(value(i - 1, j), value(i + 1, j));
    const double b = std::min(value(i, j + 1), value(i, j - 1));
    if (std::abs(a - b) < h)
        return (a + b + std::sqrt(2 * h * h - (a - b) * (a - b))) / 2;
    return std::min(a, b) + h;
}

double EikonalBase::diagonalUpdateEuclid(const GridPoint& n) const
{
    const std::int32_t i = n.uidx, j = n.vidx;
    const double a = std::min(value(i - 1, j + 1), value(i + 1, j - 1));
    const double b = std::min(value(i + 1, j + 1), value(i - 1, j - 1));
    if (std::abs(b - a) < h)
        return (a + b + std::sqrt(4 * h * h - (b - a) * (b - a))) / 2;
    return std::min(a, b) + h;
}

double EikonalBase::candidate(const GridPoint& node)
{
    if (useMetric && useMin) {
        // The combination every solve uses, both stencils at once.
        const NodeMetric& m = nodeMetric(node);
        if (m.singular())
            return Unreached;
        double v[8];
        neighbourValues(node, v);
        return bothStencils(v, m);
    }
    double axis = 0, diagonal = 0;
    if (useMetric) {
        metricUpdates(node, axis, diagonal);
    } else {
        axis = axisUpdateEuclid(node);
        diagonal = diagonalUpdateEuclid(node);
    }
    // On a tie the axis candidate stands.
    if (useMin)
        return diagonal < axis ? diagonal : axis;
    return diagonal > axis ? diagonal : axis;
}

void EikonalBase::logGrid(const char* header) const
{
    if (!tracing())
        return;
    traceDistanceField(header);
    char text[32];
    for (std::int32_t j = grid.jmax; j >= grid.jmin; --j) {
        for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
            const double v = grid.at(i, j);
            if (v < Unreached) {
                std::snprintf(text, sizeof text, "%8.2f ", v);
                traceDistanceField(text);
            } else {
                traceDistanceField("________ ");
            }
        }
        traceDistanceField("\n");
    }
}

FastMarching::FastMarching(double tolerance, const TopoDS_Face& face, std::uint32_t partId)
    : EikonalBase(tolerance, face), partId(partId)
{
}

void FastMarching::solve()
{
    initAcceptedSet();
    initTrialSet();
    traceDistanceField("T set initialized\n");
    logGrid("Grid value table:\n");
    propagate();
    logGrid("Grid value table:\n");
}

void FastMarching::update(const GridPoint& node)
{
    const double t = candidate(node);
    double& current = grid.at(node.uidx, node.vidx);
    if (current > t) {
        current = t;
        trial.push({node.uidx, node.vidx, t});
    }
}

void FastMarching::initTrialSet()
{
    // Room for a few entries a node: pushes then never move the heap.
    std::vector<TrialPoint> entries;
    entries.reserve(std::size_t(grid.cells.size()) / 2 + seeds.size() * 4);
    trial = decltype(trial)(Later{}, std::move(entries));
    for (const GridPoint& node : seeds)
        for (const GridPoint& by : Neighbours) {
            const GridPoint m = offset(node, by);
            if (!grid.contains(m.uidx, m.vidx) || accepted.at(m.uidx, m.vidx))
                continue;
            if (!occ([&] { return isOut(m); }))
                update(m);
        }
}

void FastMarching::relax(const GridPoint& node, double value)
{
    if (value >= grid.at(node.uidx, node.vidx))
        return;
    update(node);
}

void FastMarching::propagate()
{
    traceDistanceField("start propagate\n\n");
    while (!trial.empty()) {
        const TrialPoint top = trial.top();
        trial.pop();
        const GridPoint node{top.uidx, top.vidx};
        auto& isAccepted = accepted.at(node.uidx, node.vidx);
        if (isAccepted) {
            ++skipped;
            continue;
        }
        isAccepted = 1;
        if (node.uidx > grid.imin && node.uidx < grid.imax && node.vidx > grid.jmin && node.vidx < grid.jmax) {
            // Away from the border every neighbour is in the tables.
            const std::size_t at = grid.index(node.uidx, node.vidx);
            for (const GridPoint& by : Neighbours) {
                const std::size_t cell = at + std::ptrdiff_t(by.uidx) + std::ptrdiff_t(by.vidx) * grid.nu;
                const GridPoint m = offset(node, by);
                const unsigned char state = states.cells[cell];
                if (state == Unclassified ? occ([&] { return isOut(m); }) : state == Outside || state == ExactOut)
                    continue;
                if (top.value < grid.cells[cell])
                    update(m);
            }
            continue;
        }
        for (const GridPoint& by : Neighbours) {
            const GridPoint m = offset(node, by);
            if (!grid.contains(m.uidx, m.vidx) || occ([&] { return isOut(m); }))
                continue;
            relax(m, top.value);
        }
    }
    traceDistanceField("propagate() finished");
}

void FastMarching::dumpAcceptedSet() const
{
    traceDistanceField("A Set:");
    forEachAccepted([this](std::int32_t i, std::int32_t j) { traceDistanceField(vtl::common::format("{} {}: {}", i, j, value(i, j))); });
}

void FastMarching::dumpTrialSet() const
{
    traceDistanceField("T Set:");
    auto copy = trial;
    while (!copy.empty()) {
        const TrialPoint p = copy.top();
        copy.pop();
        traceDistanceField(vtl::common::format("{} {} : {}, {}", p.uidx, p.vidx, p.value, value(p.uidx, p.vidx)));
    }
}

void FastMarching::logFinalHeader() const { traceDistanceField("Final grid value table:\n"); }

void FastMarching::previewAcceptedSet()
{
    positiveAccepted.clear();
    otherAccepted.clear();
    forEachAccepted([this](std::int32_t i, std::int32_t j) {
        (value(i, j) > 0 ? positiveAccepted : otherAccepted).push_back(surface->Value(i * h, j * h));
    });
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->removePreviewedPoints();
        scene->previewPoints(positiveAccepted, partId, {0, 1, 0});
        scene->previewPoints(otherAccepted, partId, {0, 0, 1});
    }
}

void FastMarching::previewTrialSet()
{
    trialPoints.clear();
    auto copy = trial;
    while (!copy.empty()) {
        trialPoints.push_back(surface->Value(copy.top().uidx * h, copy.top().vidx * h));
        copy.pop();
    }
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->removePreviewedPoints();
        scene->previewPoints(trialPoints, partId, {0, 0, 1});
    }
}

FastSweeping::FastSweeping(double tolerance, const TopoDS_Face& face) : EikonalBase(tolerance, face) {}

void FastSweeping::solve()
{
    initAcceptedSet();
    sweepFromSeeds();
}

void FastSweeping::sweepFromSeeds()
{
    locks = Grid<bool>(grid.imin, grid.jmin, grid.imax, grid.jmax, false);
    initSweepQueue();
    sweep();
}

void FastSweeping::initSweepQueue()
{
    for (const GridPoint& node : seeds)
        locks.at(node.uidx, node.vidx) = 1;
    for (const GridPoint& node : seeds)
        for (const GridPoint& by : Neighbours) {
            const GridPoint m = offset(node, by);
            if (!locks.contains(m.uidx, m.vidx) || locks.at(m.uidx, m.vidx) || occ([&] { return isOut(m); }))
                continue;
            queue.push_back(m);
            locks.at(m.uidx, m.vidx) = 1;
        }
    logQueue();
    logLocks();
}

void FastSweeping::sweep()
{
    const std::ptrdiff_t row = std::ptrdiff_t(grid.nu);
    // Where the metric is kept per node, its records (80 bytes for each of
    // up to millions of nodes) lie far beyond the caches, and the sweep's
    // front passes a node several times, far apart: the record and the rows
    // of the node a few places down the queue are asked for now, so that
    // they have come from memory when its turn comes.
    const bool fetchAhead = metricSpread == ByNode;
    // On a plane one record serves every node, once filled.
    const NodeMetric* plane = nullptr;
    while (!queue.empty()) {
        if (fetchAhead && queue.size() > FetchDistance) {
            // Every node in the queue lies in the grid, whose layout the
            // metric table shares; a prefetch beyond a table does not fault.
            const GridPoint& ahead = queue[FetchDistance];
            const std::size_t at = grid.index(ahead.uidx, ahead.vidx);
            const auto* record = reinterpret_cast<const char*>(metrics.cells.data() + at);
            __builtin_prefetch(record);
            __builtin_prefetch(record + sizeof(NodeMetric) - 1);
            const auto cell = reinterpret_cast<std::uintptr_t>(grid.cells.data() + at);
            const std::uintptr_t rowBytes = std::uintptr_t(row) * sizeof(double);
            __builtin_prefetch(reinterpret_cast<const void*>(cell - rowBytes));
            __builtin_prefetch(reinterpret_cast<const void*>(cell + rowBytes));
        }
        const GridPoint node = queue.front();
        queue.pop_front();
        const std::int32_t i = node.uidx, j = node.vidx;
        if (i > grid.imin && i < grid.imax && j > grid.jmin && j < grid.jmax) [[likely]] {
            // Away from the border every neighbour is in the tables, which
            // share one layout: the node's cell is found once for all of them.
            const std::size_t at = grid.index(i, j);
            locks.cells[at] = 0;
            const NodeMetric* record = nullptr;
            if (fetchAhead)
                record = metrics.cells[at].filled() ? &metrics.cells[at] : &nodeMetric(node);
            else if (metricSpread == Constant)
                record = plane ? plane : (plane = &nodeMetric(node));
            else
                record = &nodeMetric(node);
            const NodeMetric& m = *record;
            double t = Unreached;
            if (!m.singular()) {
                const double* c = &grid.cells[at];
                const double v[8] = {c[-1], c[1], c[-row], c[row], c[-row - 1], c[row + 1], c[-row + 1], c[row - 1]};
                t = bothStencils(v, m);
            }
            double& current = grid.cells[at];
            if (t >= current)
                continue;
            current = t;
            for (const std::ptrdiff_t by : {std::ptrdiff_t(-1), std::ptrdiff_t(1), -row, row}) {
                const std::size_t cell = at + by;
                if (locks.cells[cell] || grid.cells[cell] <= t)
                    continue;
                const GridPoint next = by == -1 ? GridPoint{i - 1, j}
                                       : by == 1  ? GridPoint{i + 1, j}
                                       : by < 0   ? GridPoint{i, j - 1}
                                                  : GridPoint{i, j + 1};
                const unsigned char state = states.cells[cell];
                if (state == Unclassified ? occ([&] { return isOut(next); }) : state == Outside || state == ExactOut)
                    continue;
                queue.push_back(next);
                locks.cells[cell] = 1;
            }
            continue;
        }
        locks.at(node.uidx, node.vidx) = 0;
        double axis = 0, diagonal = 0;
        metricUpdates(node, axis, diagonal);
        const double t = std::min(axis, diagonal);
        double& current = grid.at(node.uidx, node.vidx);
        if (t >= current)
            continue;
        current = t;
        for (const GridPoint& by : Neighbours) {
            const GridPoint m = offset(node, by);
            if (!locks.contains(m.uidx, m.vidx) || locks.at(m.uidx, m.vidx) || grid.at(m.uidx, m.vidx) <= t ||
                occ([&] { return isOut(m); }))
                continue;
            queue.push_back(m);
            locks.at(m.uidx, m.vidx) = 1;
        }
    }
}

void FastSweeping::logQueue() const
{
    if (!tracing())
        return;
    traceDistanceField("Sweeping Queue:\n");
    for (std::size_t k = 0; k < queue.size(); ++k)
        traceDistanceField(vtl::common::format("{} {}\n", queue[k].uidx, queue[k].vidx));
}

void FastSweeping::logLocks() const
{
    if (!tracing())
        return;
    traceDistanceField("Lock table:\n");
    char text[16];
    for (std::int32_t j = locks.jmax; j >= locks.jmin; --j) {
        for (std::int32_t i = locks.imin; i <= locks.imax; ++i) {
            if (locks.at(i, j)) {
                std::snprintf(text, sizeof text, "%4d", 1);
                traceDistanceField(text);
            } else {
                traceDistanceField("____");
            }
        }
        traceDistanceField("\n");
    }
}

} // namespace plugin::process
