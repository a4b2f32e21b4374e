/*
 * Turns a guide line on a face into radial edges by intersecting the face with a plane strip set
 * up at each chosen guide point. The constructor does the shared work once: it collects the guide
 * edges, derives the spacing, fixes the order and trims the ends of the chain. The two public
 * getters are const and only read that state. One steps along the chain at equal arc lengths, the
 * other starts from the ends of each guide edge and refines between them. Both then trim each
 * candidate, flip every second one for zigzag and mesh it. A spacing of 0 gives an empty result.
 */
#include "geometry/RadialEdgeGenerator.h"

#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace vtl::geometry {

namespace {

// Lengths below this count as nothing: such guide edges are not collected, such trims are skipped,
// and a radial edge with less than this left is dropped.
constexpr double lengthEpsilon = 1e-6;
// Number of intervals, so a fully sampled edge has 21 parameters, with indices 0 to 20.
constexpr int adaptiveSamples = 20;
// Bisection along the guide stops here even when neighbours stay far apart
// (radial edges that jump between branches of the face never come close).
constexpr int maxBisectionDepth = 40;

double curveLength(const BRepAdaptor_Curve& curve)
{
    return std::abs(GCPnts_AbscissaPoint::Length(curve));
}

// The parameters may come in either order. The bisection relies on this, because its second half
// passes the guide's later end first.
double curveLength(const BRepAdaptor_Curve& curve, double from, double to)
{
    return std::abs(GCPnts_AbscissaPoint::Length(curve, std::min(from, to), std::max(from, to)));
}

double radialEdgeLength(const TopoDS_Edge& edge)
{
    return curveLength(BRepAdaptor_Curve(edge));
}

// The parameter at a signed arc length from `from`, or nothing when the walk fails.
std::optional<double> walk(const BRepAdaptor_Curve& curve, double offset, double from)
{
    // The sign of the offset picks the direction: positive walks towards growing parameters,
    // negative towards falling ones, which is how reversed edges are followed.
    GCPnts_AbscissaPoint point(curve, offset, from);
    if (!point.IsDone())
        return std::nullopt;
    return point.Parameter();
}

gp_Pnt sampleAt(const RadialEdgeGenerator::AdaptiveEdge& edge, int index)
{
    return edge.curve->Value(edge.paramAt(index));
}

} // namespace

// lastIndex has to read this->params, since the parameter of the same name has already been moved
// from. That works because params is declared before lastIndex in the class and so is initialised
// first.
RadialEdgeGenerator::AdaptiveEdge::AdaptiveEdge(const Handle(Geom_Curve)& curve, std::vector<double> params,
                                                double guideParam, bool reversed)
    : curve(curve)
    , params(std::move(params))
    , firstIndex(0)
    , lastIndex(static_cast<int>(this->params.size()) - 1)
    , guideParam(guideParam)
    , reversed(reversed)
{
}

std::optional<TopoDS_Edge> RadialEdgeGenerator::AdaptiveEdge::makeEdge() const
{
    // Fewer than two remaining samples span no curve.
    if (lastIndex <= firstIndex)
        return std::nullopt;
    return detail::occGuard([&] {
        // The parameters are stored in the direction of travel, so they fall when the edge is
        // reversed. The edge is built from the smaller to the larger one, and the orientation flag
        // then restores the direction. With parameters running from 8 down to 2, the edge covers 2
        // to 8 and is marked REVERSED.
        double p0 = paramAt(firstIndex);
        double p1 = paramAt(lastIndex);
        if (reversed)
            std::swap(p0, p1);
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, p0, p1).Edge();
        edge.Orientation(reversed ? TopAbs_REVERSED : TopAbs_FORWARD);
        return std::optional<TopoDS_Edge>(edge);
    });
}

// With innerBoundary set, the guides come from the face's inner wire and sideFaces is not used.
// The steps depend on their order: the spacing needs the full length, and trimming needs the
// guides in their final order.
RadialEdgeGenerator::RadialEdgeGenerator(const TopoDS_Face& face, bool innerBoundary,
                                         std::vector<TopoDS_Face> sideFaces, bool reverseOrder,
                                         bool reverseDirection, bool zigzag, const MachiningRange& range,
                                         bool stepoverIsCount, double stepover)
    : face(face)
    , reverseOrder(reverseOrder)
    , reverseDirection(reverseDirection)
    , zigzag(zigzag)
    , range(range)
{
    detail::occGuard([&] {
        double total = 0.0;
        auto addGuide = [&](const TopoDS_Edge& edge, double side) {
            const double length = radialEdgeLength(edge);
            if (length > lengthEpsilon) {
                guides.push_back({edge, length, false, side});
                total += length;
            }
        };
        if (innerBoundary) {
            closedGuide = true;
            const std::optional<TopoDS_Wire> wire = GetMinInnerWire(face);
            // A face without a hole: nothing to cover and nothing to say.
            if (!wire)
                return;
            // In connection order: the spacing is carried from one edge to the next.
            for (BRepTools_WireExplorer it(*wire, face); it.More(); it.Next()) {
                const TopoDS_Edge& edge = it.Current();
                addGuide(edge, edge.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0);
            }
        } else {
            closedGuide = false;
            for (const TopoDS_Face& side : sideFaces) {
                for (const TopoDS_Edge& edge : GetIntersectionEdges(face, side, false, false))
                    addGuide(edge, 1.0);
            }
        }
        // Leaving here keeps spacing at its initial 0, which both getters take as nothing to
        // produce.
        if (guides.empty()) {
            std::cout << "No common edge obtained" << std::endl;
            return;
        }

        // A closed loop of length 100 with a count of 5 gets a spacing of 20, because its end is
        // its start. An open chain needs one interval fewer than it has edges, so the same count
        // gives 25, with edges at 0, 25, 50, 75 and 100. For a count of 1 or less the spacing
        // exceeds the whole chain, so equal stepping places a sample only at its start. The total
        // is the length before cutGuideline trims it.
        if (stepoverIsCount) {
            if (stepover > 1.0)
                spacing = innerBoundary ? total / stepover : total / (stepover - 1.0);
            else
                spacing = total + 1.0;
        } else {
            spacing = stepover;
        }
        // A negative or undefined spacing would walk backwards or bisect without end.
        if (!(spacing > 0.0))
            spacing = 0.0;

        // Both the sequence and each edge's orientation are flipped, so the chain is still
        // followed end to start. The side values stay as they are: they refer to the tangent of
        // the underlying curve, which the orientation flag does not change.
        if (reverseOrder) {
            std::reverse(guides.begin(), guides.end());
            for (GuideEdge& guide : guides)
                guide.edge.Reverse();
        }

        // The box diagonal is the reach of the strip in findRadialEdge, long enough to cross the
        // face in a straight line from a guide point on it.
        Bnd_Box box;
        BRepBndLib::Add(face, box, true);
        if (!box.IsVoid())
            diagonal = box.CornerMin().Distance(box.CornerMax());

        // Comes after the reversal, so the start and end steps are counted in the final order of
        // travel.
        cutGuideline();
    });
}

void RadialEdgeGenerator::cutGuideline()
{
    double front = range.startStep;
    double back = range.endStep;
    // endStepPer is a position measured from the start, not an amount to remove. With a total of
    // 100, a startStepPer of 0.1 and an endStepPer of 0.9 take 10 off each end. Both amounts are
    // worked out before either cut, so they refer to the same total.
    if (range.usePercentage) {
        double total = 0.0;
        for (const GuideEdge& guide : guides) {
            if (!guide.cutAway)
                total += guide.length;
        }
        front = range.startStepPer * total;
        back = (1.0 - range.endStepPer) * total;
    }
    if (front > lengthEpsilon) {
        // A trimmed loop has two separate ends. Leaving the flag set would make the getters drop
        // the last edge as a repeat of the first.
        closedGuide = false;
        for (GuideEdge& guide : guides) {
            if (guide.cutAway)
                continue;
            // A trim can use up whole guides before it shortens one. With lengths 30 and 50 and a
            // front of 40, the first guide is cut away, 10 is carried over, and the second keeps
            // 40. Guides that are used up stay in the list, so later loops must test cutAway.
            if (front > guide.length - lengthEpsilon) {
                front -= guide.length;
                guide.cutAway = true;
                continue;
            }
            guide.edge = CutEdgeFront(guide.edge, front);
            guide.length -= front;
            break;
        }
    }
    if (back > lengthEpsilon) {
        closedGuide = false;
        for (auto it = guides.rbegin(); it != guides.rend(); ++it) {
            if (it->cutAway)
                continue;
            if (back > it->length - lengthEpsilon) {
                back -= it->length;
                it->cutAway = true;
                continue;
            }
            // The value passed is the length to keep, whereas CutEdgeFront above is given the
            // length to remove.
            it->edge = CutEdgeBack(it->edge, it->length - back);
            it->length -= back;
            break;
        }
    }
}

std::optional<TopoDS_Edge> RadialEdgeGenerator::getRadialEdge(const gp_Pnt& point, const gp_Vec& tangent) const
{
    if (std::optional<TopoDS_Edge> edge = findRadialEdge(point, tangent))
        return edge;
    // A guide whose direction points the strip off the face (a side-face
    // section runs either way) still has the face on its other side.
    return findRadialEdge(point, tangent.Reversed());
}

std::optional<TopoDS_Edge> RadialEdgeGenerator::findRadialEdge(const gp_Pnt& point, const gp_Vec& tangent) const
{
    // The surface comes with the face's location applied, so it shares coordinates with the guide
    // point.
    const Handle(Geom_Surface) surface = detail::occGuard([&] { return BRep_Tool::Surface(face); });
    gp_Dir normal;
    // The tangent must not be null, as gp_Dir cannot be built from a zero vector. Both callers of
    // getRadialEdge test its magnitude first.
    const TopoDS_Face strip = detail::occGuard([&] {
        GeomAPI_ProjectPointOnSurf projection;
        projection.Init(point, surface, Extrema_ExtAlgo_Grad);
        if (!projection.IsDone() || projection.NbPoints() == 0)
            throw std::logic_error("ppbs not done");
        double u = 0.0, v = 0.0;
        projection.LowerDistanceParameters(u, v);
        if (GeomLib::NormEstim(surface, gp_Pnt2d(u, v), 1e-6, normal) >= 2)
            throw std::logic_error("Base surface normal computing failure");
        // The estimate belongs to the bare surface, so a reversed face needs it flipped. Otherwise
        // the strip would extend to the wrong side of the guide.
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        // Z along the guide, X along the surface normal: the strip reaches 10
        // to either side of the surface and `diagonal` away from the guide on
        // the side to the left of the tangent seen from the normal's side.
        const gp_Pln plane(gp_Ax3(gp_Ax2(point, gp_Dir(tangent), normal)));
        return TopoDS_Face(BRepBuilderAPI_MakeFace(plane, -10.0, 10.0, -diagonal, 0.0).Face());
    });

    // The strip can meet the face in several separate pieces, for example beyond a hole. Only a
    // piece with an end within 0.001 of the guide point counts as the radial edge.
    for (const TopoDS_Edge& edge : GetIntersectionEdges(strip, face, false, false)) {
        const std::optional<TopoDS_Edge> found = detail::occGuard([&]() -> std::optional<TopoDS_Edge> {
            TopoDS_Vertex first, last;
            TopExp::Vertices(edge, first, last, true);
            if (first.IsNull() || last.IsNull())
                return std::nullopt;
            // Vertices are taken with the orientation included, so first is where the edge starts
            // in its direction of travel. The result runs away from the guide, or towards it when
            // reverseDirection is set.
            if (BRep_Tool::Pnt(first).Distance(point) < 0.001)
                return reverseDirection ? TopoDS::Edge(edge.Reversed()) : edge;
            if (BRep_Tool::Pnt(last).Distance(point) < 0.001)
                return reverseDirection ? edge : TopoDS::Edge(edge.Reversed());
            return std::nullopt;
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

std::pair<double, double> RadialEdgeGenerator::cutLengths(double length) const
{
    // As with the guide steps, endCutPer is a position from the start. For a length of 50, a
    // startCutPer of 0.1 and an endCutPer of 0.8 give cuts of 5 and 10.
    if (range.usePercentage)
        return {range.startCutPer * length, (1.0 - range.endCutPer) * length};
    return {range.startCut, range.endCut};
}

std::optional<TopoDS_Edge> RadialEdgeGenerator::cutEdge(TopoDS_Edge edge) const
{
    const double length = radialEdgeLength(edge);
    const auto [front, back] = cutLengths(length);
    // Nothing (or a point) would be left.
    if (length - front - back < lengthEpsilon)
        return std::nullopt;
    // The front goes first and the back cut is then given the length that should remain. With a
    // length of 50 and cuts of 5 and 10, the first leaves 45 and the second keeps 35 of it.
    TopoDS_Edge result = edge;
    if (front > lengthEpsilon)
        result = CutEdgeFront(result, front);
    if (back > lengthEpsilon)
        result = CutEdgeBack(result, length - front - back);
    return result;
}

std::vector<TopoDS_Edge> RadialEdgeGenerator::getNonAdaptiveRadialEdges() const
{
    return detail::occGuard([&] {
        std::vector<TopoDS_Edge> result;
        if (spacing == 0.0)
            return result;
        // Distance from the start of the current guide to its first sample, carried over from the
        // guide before.
        double offset = 0.0;
        int produced = 0;
        for (const GuideEdge& guide : guides) {
            if (guide.cutAway)
                continue;
            const BRepAdaptor_Curve curve(guide.edge);
            const double first = curve.FirstParameter();
            const double last = curve.LastParameter();
            // A reversed guide is walked from its last parameter with negative steps, so that
            // samples follow the chain and not the curve.
            const bool reversed = guide.edge.Orientation() == TopAbs_REVERSED;
            const double step = reversed ? -spacing : spacing;
            const std::optional<double> start = reversed ? walk(curve, -offset, last) : walk(curve, offset, first);
            int k = 0;
            // Samples are counted by arc length, so one landing a rounding error
            // past the edge's end is neither lost nor taken twice.
            for (; start && offset + k * spacing <= guide.length + lengthEpsilon; ++k) {
                const std::optional<double> at = walk(curve, step * k, *start);
                if (!at)
                    break;
                // The tolerance in the loop condition can put the parameter slightly past the end
                // of the edge, so it is brought back into range.
                const double u = std::clamp(*at, first, last);
                gp_Pnt point;
                gp_Vec tangent;
                curve.D1(u, point, tangent);
                if (tangent.Magnitude() < gp::Resolution())
                    continue;
                // A sample without a usable radial edge leaves a gap. k still advances, so the
                // later samples keep their places.
                const std::optional<TopoDS_Edge> radial = getRadialEdge(point, guide.side * tangent);
                if (!radial)
                    continue;
                std::optional<TopoDS_Edge> cut = cutEdge(*radial);
                if (!cut)
                    continue;
                // Only edges that are kept are counted, so the alternation continues unbroken
                // across skipped samples.
                if (zigzag) {
                    if (produced % 2 == 1)
                        cut->Reverse();
                    ++produced;
                }
                GenerateMesh(*cut, 0.0, 0.0);
                result.push_back(*cut);
            }
            // With a spacing of 30 and guides of 100 and 50, the first is sampled at 0, 30, 60 and
            // 90, leaving k at 4. The offset becomes 120 - 100 = 20, so the second is sampled at
            // 20 and 50. A sample exactly on the end of a guide carries a full spacing over, so
            // the shared point is not taken again. A guide shorter than the offset gives no sample
            // and only reduces it.
            offset = k * spacing + offset - guide.length;
        }
        // On a closed loop the last sample repeats the first.
        if (closedGuide && result.size() > 1)
            result.pop_back();
        return result;
    });
}

std::optional<RadialEdgeGenerator::AdaptiveEdge> RadialEdgeGenerator::getAdaptiveEdge(const BRepAdaptor_Curve& guide,
                                                                                      double parameter,
                                                                                      double side) const
{
    gp_Pnt point;
    gp_Vec tangent;
    detail::occGuard([&] { guide.D1(parameter, point, tangent); });
    if (tangent.Magnitude() < gp::Resolution())
        return std::nullopt;
    const std::optional<TopoDS_Edge> radial = getRadialEdge(point, side * tangent);
    if (!radial)
        return std::nullopt;
    // Samples lie at equal arc lengths in the direction of travel: an edge of length 40 is sampled
    // every 2. The same index on two candidates therefore means the same fraction of each length,
    // which is what the distance comparisons rely on.
    return detail::occGuard([&]() -> std::optional<AdaptiveEdge> {
        const BRepAdaptor_Curve curve(*radial);
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        const bool reversed = radial->Orientation() == TopAbs_REVERSED;
        const double length = curveLength(curve, first, last);
        const double step = (reversed ? -length : length) / adaptiveSamples;
        const double start = reversed ? last : first;
        std::vector<double> params;
        for (int k = 0; k <= adaptiveSamples; ++k) {
            // If a walk fails, the samples found so far are kept and lastIndex is set from that
            // shorter list.
            const std::optional<double> at = walk(curve, step * k, start);
            if (!at)
                break;
            params.push_back(std::clamp(*at, first, last));
        }
        double f = 0.0, l = 0.0;
        const Handle(Geom_Curve) curve3d = BRep_Tool::Curve(*radial, f, l);
        if (curve3d.IsNull() || params.empty())
            return std::nullopt;
        return AdaptiveEdge(curve3d, std::move(params), parameter, reversed);
    });
}

// Compares the two edges only at the ends of the index range that both still have. With ranges 0
// to 20 and 5 to 20, these are indices 5 and 20.
double RadialEdgeGenerator::getMinDis(const AdaptiveEdge& a, const AdaptiveEdge& b)
{
    const int lo = std::max(a.firstIndex, b.firstIndex);
    const int hi = std::min(a.lastIndex, b.lastIndex);
    return std::min(sampleAt(a, lo).Distance(sampleAt(b, lo)), sampleAt(a, hi).Distance(sampleAt(b, hi)));
}

double RadialEdgeGenerator::getMaxDis(const AdaptiveEdge& a, const AdaptiveEdge& b)
{
    const int lo = std::max(a.firstIndex, b.firstIndex);
    const int hi = std::min(a.lastIndex, b.lastIndex);
    return std::max(sampleAt(a, lo).Distance(sampleAt(b, lo)), sampleAt(a, hi).Distance(sampleAt(b, hi)));
}

// Either inserts candidates between a and b or shortens b; a is never changed. Callers can
// therefore store a beforehand, but must store b only after the call, because out holds copies.
void RadialEdgeGenerator::adaptEdgesBySpacing(const BRepAdaptor_Curve& guide, double side, AdaptiveEdge& a,
                                              AdaptiveEdge& b,
                                              std::vector<AdaptiveEdge>& out, int depth) const
{
    const double nearest = getMinDis(a, b);
    const double farthest = getMaxDis(a, b);
    // Both limits must be exceeded. With a spacing of 5, end distances of 6 and 11 call for an
    // edge in between, while 6 and 9 do not.
    if (nearest > spacing && farthest > 2.0 * spacing) {
        const double distance = detail::occGuard([&] { return curveLength(guide, a.guideParam, b.guideParam); });
        if (depth >= maxBisectionDepth || distance < lengthEpsilon)
            return;
        const double middle = GetParameterByOffset(guide, distance / 2.0, std::min(a.guideParam, b.guideParam));
        std::optional<AdaptiveEdge> m = getAdaptiveEdge(guide, middle, side);
        if (!m)
            return;
        // The middle edge is passed second in both calls, so either neighbour can shorten it. It
        // is stored only afterwards, with its final range.
        adaptEdgesBySpacing(guide, side, a, *m, out, depth + 1);
        adaptEdgesBySpacing(guide, side, b, *m, out, depth + 1);
        out.push_back(*m);
        return;
    }

    // The full sample lists are compared here, not the remaining ranges, so the direction is
    // judged on the whole edges even after b has been shortened.
    const double d0 = a.curve->Value(a.params.front()).Distance(b.curve->Value(b.params.front()));
    const double dn = a.curve->Value(a.params.back()).Distance(b.curve->Value(b.params.back()));
    const bool diverging = dn > d0;
    const int lo = std::max(a.firstIndex, b.firstIndex);
    const int hi = std::min(a.lastIndex, b.lastIndex);
    // Zero stands for no cut: lo is never negative, so the test lo < cut below then fails.
    int cut = 0;
    // Take a spacing of 5. If the distance falls from 10 by 0.5 per index, index 11 is the first
    // below it and b ends at 10. If it grows from 0 by 0.5 per index, index 11 is the first above
    // it and b starts there.
    for (int i = lo; i <= hi; ++i) {
        const double d = sampleAt(a, i).Distance(sampleAt(b, i));
        if (!diverging && d < spacing) {
            cut = i - 1;
            break;
        }
        if (diverging && d > spacing) {
            cut = i;
            break;
        }
    }
    // The strict comparisons mean that each cut really shrinks b's range, so repeating the check
    // at the same depth comes to an end. The repeat is needed because the shortened pair has new
    // end distances and may now call for an inserted edge.
    if (lo < cut && cut < b.lastIndex) {
        if (diverging)
            b.firstIndex = cut;
        else
            b.lastIndex = cut;
        adaptEdgesBySpacing(guide, side, a, b, out, depth);
    }
}

bool RadialEdgeGenerator::isConnected(const TopoDS_Edge& previous, const TopoDS_Edge& current) const
{
    if (previous.IsNull() || current.IsNull())
        return false;
    // The guides of a closed loop were collected in connection order, so each one follows on from
    // its predecessor.
    if (closedGuide)
        return true;
    return detail::occGuard([&] {
        const TopoDS_Vertex end = previous.Orientation() == TopAbs_FORWARD ? TopExp::LastVertex(previous, true)
                                                                            : TopExp::FirstVertex(previous, true);
        const TopoDS_Vertex start = current.Orientation() == TopAbs_FORWARD ? TopExp::FirstVertex(current, true)
                                                                             : TopExp::LastVertex(current, true);
        if (end.IsNull() || start.IsNull())
            return false;
        if (end.IsSame(start))
            return true;
        // Edges made separately can meet without sharing a vertex, so coinciding points count as a
        // connection too.
        return BRep_Tool::Pnt(end).Distance(BRep_Tool::Pnt(start)) < 1e-6;
    });
}

std::optional<TopoDS_Edge> RadialEdgeGenerator::cutAdaptiveEdge(const AdaptiveEdge& a) const
{
    std::optional<TopoDS_Edge> result = a.makeEdge();
    if (!result)
        return std::nullopt;
    // The remaining stretch is measured on the curve itself; the edge made
    // above covers exactly [pf, pl], so nothing lies outside it to subtract.
    const double pf = a.paramAt(a.firstIndex);
    const double pl = a.paramAt(a.lastIndex);
    const double length = detail::occGuard([&] {
        const TopoDS_Edge measure = BRepBuilderAPI_MakeEdge(a.curve, std::min(pf, pl), std::max(pf, pl)).Edge();
        return radialEdgeLength(measure);
    });
    // Percentages apply to the stretch that adaptation left. If 30 of 50 remain, a startCutPer of
    // 0.1 removes 3, not 5.
    const auto [front, back] = cutLengths(length);
    if (length - front - back < lengthEpsilon)
        return std::nullopt;
    if (front > lengthEpsilon)
        result = CutEdgeFront(*result, front);
    if (back > lengthEpsilon)
        result = CutEdgeBack(*result, length - front - back);
    return result;
}

std::vector<TopoDS_Edge> RadialEdgeGenerator::getAdaptiveRadialEdges() const
{
    return detail::occGuard([&] {
        std::vector<TopoDS_Edge> result;
        if (spacing == 0.0)
            return result;
        int produced = 0;
        std::size_t handled = 0;
        TopoDS_Edge previous;
        for (const GuideEdge& guide : guides) {
            if (guide.cutAway)
                continue;
            const BRepAdaptor_Curve curve(guide.edge);
            std::optional<AdaptiveEdge> a = getAdaptiveEdge(curve, curve.FirstParameter(), guide.side);
            std::optional<AdaptiveEdge> b = getAdaptiveEdge(curve, curve.LastParameter(), guide.side);
            if (!a || !b)
                continue;
            std::vector<AdaptiveEdge> queue;
            // A connected guide's first candidate repeats its predecessor's last.
            if (handled == 0 || !isConnected(previous, guide.edge))
                queue.push_back(*a);
            // A guide edge closing on itself (a round hole's single circle)
            // has both end candidates in one place, so refining between them
            // would insert nothing: its middle candidate splits it into two
            // halves that are refined on their own.
            const double f = curve.FirstParameter(), l = curve.LastParameter();
            std::optional<AdaptiveEdge> middle;
            if (curve.Value(f).Distance(curve.Value(l)) <= lengthEpsilon) {
                const double half = detail::occGuard([&] { return curveLength(curve, f, l); }) / 2.0;
                middle = getAdaptiveEdge(curve, GetParameterByOffset(curve, half, f), guide.side);
            }
            // The middle edge is stored after both halves have been refined, since each of them
            // may shorten it.
            if (middle) {
                adaptEdgesBySpacing(curve, guide.side, *a, *middle, queue, 0);
                adaptEdgesBySpacing(curve, guide.side, *b, *middle, queue, 0);
                queue.push_back(*middle);
            } else {
                adaptEdgesBySpacing(curve, guide.side, *a, *b, queue, 0);
            }
            // The last radial edge of a closed loop is its first.
            if (!(closedGuide && handled + 1 == guides.size()))
                queue.push_back(*b);
            ++handled;

            // Bisection stores the inner candidates before the one that split them. Splitting 0 to
            // 100 twice gives 0, 25, 75, 50, 100, which must be put in order along the guide
            // before the edges are emitted and zigzag is applied.
            std::stable_sort(queue.begin(), queue.end(), [&](const AdaptiveEdge& x, const AdaptiveEdge& y) {
                return reverseOrder ? x.guideParam > y.guideParam : x.guideParam < y.guideParam;
            });
            for (const AdaptiveEdge& entry : queue) {
                std::optional<TopoDS_Edge> cut = cutAdaptiveEdge(entry);
                if (!cut)
                    continue;
                if (zigzag) {
                    if (produced % 2 == 1)
                        cut->Reverse();
                    ++produced;
                }
                GenerateMesh(*cut, 0.0, 0.0);
                result.push_back(*cut);
            }
            previous = guide.edge;
        }
        return result;
    });
}

} // namespace vtl::geometry
