/*
 * Builds and queries the set of tool directions along one edge. Each generate call stores the
 * edge, samples its curve and inserts vectors sorted by parameter; the queries find the two
 * neighbours of a parameter by binary search and blend them by arc length. That search relies on
 * ascending order, which add does not maintain, so its callers must append in order before
 * querying. Generating again adds to the existing vectors instead of replacing them.
 */
#include "geometry/MfgVectors.h"

#include "geometry/EdgeTools.h"
#include "geometry/FaceTools.h"
#include "geometry/OccGuard.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vtl::geometry {

namespace {

using Dir = vtl::rob::DirTemplate<double>;
using Vec = vtl::rob::Vec3Template<double>;

struct Range
{
    double first;
    double last;
};

Range curveRange(const TopoDS_Edge& edge)
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        return Range{curve.FirstParameter(), curve.LastParameter()};
    });
}

bool nearlyZero(const Vec& v)
{
    // For the cross product of two unit directions this means parallel or opposite to within about
    // 1e-7 radians.
    return std::abs(v.x) <= 1e-7 && std::abs(v.y) <= 1e-7 && std::abs(v.z) <= 1e-7;
}

bool countIsUsable(int n)
{
    if (n > 0)
        return true;
    vtl::AppLogger::inst().warn(
        common::format("Manufacturing vectors: a count of {} generates nothing; it must be positive", n));
    return false;
}

} // namespace

MfgVectors::MfgVectors(const TopoDS_Edge& edge, const TopoDS_Face& face, int n)
{
    generate(edge, face, n);
}

MfgVectors::MfgVectors(const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& faces)
{
    generate(edge, faces);
}

void MfgVectors::setEdge(const TopoDS_Edge& newEdge)
{
    edge = newEdge;
    // The cached length belongs to the previous edge.
    edgeLength.reset();
}

void MfgVectors::reverseEdge()
{
    // The cached length stays, as orientation does not change it. The vectors' parameters stay
    // valid too, because they refer to the curve and not to the direction of travel.
    edge.Reverse();
}

bool MfgVectors::isEdgeReversed() const
{
    return edge.Orientation() == TopAbs_REVERSED;
}

double MfgVectors::getEdgeLength() const
{
    if (!edgeLength)
        edgeLength = GetEdgeLength(edge);
    return *edgeLength;
}

void MfgVectors::generate(const TopoDS_Edge& newEdge, const TopoDS_Face& face, int n)
{
    // Checked before setEdge, so a rejected count leaves the edge and the vectors as they were.
    if (!countIsUsable(n))
        return;
    setEdge(newEdge);
    const auto [f, l] = curveRange(edge);
    const double step = n > 1 ? (l - f) / (n - 1) : 0.0;
    // The inset is in parameter units: a range of 0 to 100 gives 0.05, a range of 0 to 10 gives
    // 0.01. Only the sampling point moves inwards; the vector is stored at the unmoved u. With n =
    // 1 the single vector sits at the start.
    const double inset = std::min(0.05, (l - f) / 1000);
    for (int i = 0; i < n; ++i) {
        const double u = f + i * step;
        double sample = u;
        if (i == 0)
            sample = u + inset;
        else if (i == n - 1)
            sample = u - inset;
        const gp_Pnt point = detail::occGuard([&] { return BRepAdaptor_Curve(edge).Value(sample); });
        // A sample without a normal is skipped, so fewer than n vectors may be added.
        if (const auto normal = GetSurfaceNormalAtPoint(point, face))
            addGenerated(u, Dir(normal->X(), normal->Y(), normal->Z()));
    }
}

void MfgVectors::generate(const TopoDS_Edge& newEdge, const std::vector<TopoDS_Face>& faces)
{
    setEdge(newEdge);
    const auto [f, l] = curveRange(edge);
    const double step = (l - f) / 4;
    const double inset = std::min(0.05, (l - f) / 1000);
    for (int i = 0; i < 5; ++i) {
        const double u = f + i * step;
        const double sample = i == 0 ? u + inset : i == 4 ? u - inset : u;
        const std::optional<gp_Dir> normal = detail::occGuard([&]() -> std::optional<gp_Dir> {
            const gp_Pnt point = BRepAdaptor_Curve(edge).Value(sample);
            double best = std::numeric_limits<double>::max();
            std::optional<gp_Dir> winner;
            for (const TopoDS_Face& face : faces) {
                // This is the face's underlying surface without its trimming, so the distance
                // compared below is to the surface, not to the bounded face.
                const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
                GeomAPI_ProjectPointOnSurf projector(point, surface, Extrema_ExtAlgo_Grad);
                projector.Perform(point);
                if (projector.NbPoints() == 0)
                    continue;
                const double distance = projector.LowerDistance();
                // On equal distances the earlier face in the list wins.
                if (!(distance < best))
                    continue;
                double su = 0.0, sv = 0.0;
                projector.LowerDistanceParameters(su, sv);
                gp_Dir estimate;
                // A face becomes the best only once its normal is known; one without a usable
                // normal leaves the choice to the others.
                if (GeomLib::NormEstim(surface, gp_Pnt2d(su, sv), 1e-6, estimate) >= 2)
                    continue;
                best = distance;
                winner = face.Orientation() == TopAbs_REVERSED ? estimate.Reversed() : estimate;
            }
            return winner;
        });
        // The edge and the samples inserted before the throw remain.
        if (!normal)
            throw std::runtime_error("Projection failed");
        addGenerated(u, Dir(normal->X(), normal->Y(), normal->Z()));
    }
}

void MfgVectors::generate(const TopoDS_Edge& newEdge, Dir dir, int n)
{
    if (!countIsUsable(n))
        return;
    setEdge(newEdge);
    const auto [f, l] = curveRange(edge);
    // Here the stored parameters move inwards as well: a range of 0 to 1 with n = 3 gives 0.05,
    // 0.5 and 0.95.
    const double inset = std::min(0.05, (l - f) / 10);
    const double a = f + inset;
    const double b = l - inset;
    const double step = n > 1 ? (b - a) / (n - 1) : 0.0;
    const Dir zAxis(0.0, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const double u = a + i * step;
        const gp_Vec d1 = detail::occGuard([&] {
            gp_Pnt p;
            gp_Vec v;
            BRepAdaptor_Curve(edge).D1(u, p, v);
            return v;
        });
        const Dir t(d1.X(), d1.Y(), d1.Z());
        Dir h = dir;
        // A direction along the tangent has no part across it, so the z axis stands in, or the x
        // axis where the tangent itself runs along z.
        if (nearlyZero(t.cross(dir)))
            h = nearlyZero(t.cross(zAxis)) ? Dir(1.0, 0.0, 0.0) : zAxis;
        // t x (h x t) keeps the part of h across t: for t = (1, 0, 0) and h halfway between x and
        // z, the result is (0, 0, 1).
        addGenerated(u, Dir(t.cross(Dir(h.cross(t)))));
    }
}

void MfgVectors::add(double param, Dir dir)
{
    vectors.emplace_back(param, dir, 0.0, 0.0);
}

void MfgVectors::addGenerated(double param, const Dir& dir)
{
    const auto at = std::upper_bound(vectors.begin(), vectors.end(), param,
                                     [](double u, const MfgVector& v) { return u < v.param; });
    vectors.insert(at, MfgVector(param, dir, 0.0, 0.0));
}

MfgVector& MfgVectors::addInOrder(MfgVector v)
{
    const auto at = vectors.begin() + static_cast<std::ptrdiff_t>(findInsertPos(v.param));
    return *vectors.insert(at, std::move(v));
}

std::uint64_t MfgVectors::findInsertPos(double u) const
{
    // The first vector whose parameter is not below u. For parameters 0, 1, 1, 2 and u = 1 this is
    // index 1, whereas addGenerated would insert at 3.
    const auto at = std::lower_bound(vectors.begin(), vectors.end(), u,
                                     [](const MfgVector& v, double x) { return v.param < x; });
    return static_cast<std::uint64_t>(at - vectors.begin());
}

double MfgVectors::lengthFromStart(double u) const
{
    return detail::occGuard([&] {
        BRepAdaptor_Curve curve(edge);
        // The edge's travel starts at the curve's last parameter when it is reversed.
        const double start = isEdgeReversed() ? curve.LastParameter() : curve.FirstParameter();
        return GCPnts_AbscissaPoint::Length(curve, start, u);
    });
}

double MfgVectors::fraction(std::size_t i, double u) const
{
    // Needs 1 <= i < vectors.size(). Lengths of 10 and 30 with u at 25 give 0.75; measured from
    // the other end of a 40 long edge they are 30, 10 and 15, again 0.75. Neighbours at the same
    // place give 0, which selects the earlier one and avoids dividing by zero.
    const double l0 = lengthFromStart(vectors[i - 1].param);
    const double l1 = lengthFromStart(vectors[i].param);
    const double d = l1 - l0;
    // Seen from the far end the lengths fall as the parameter rises: the
    // fraction is the same, only the sign of both differences changes.
    if (std::abs(d) <= 1e-12)
        return 0.0;
    return (lengthFromStart(u) - l0) / d;
}

MfgVector MfgVectors::getVectorAtParam(double u) const
{
    if (vectors.empty())
        throw std::runtime_error("Cannot get a vector from an empty edge");
    const std::size_t i = findInsertPos(u);
    if (i == 0)
        return vectors.front();
    if (i == vectors.size())
        return vectors.back();
    MfgVector v = MfgVector::lerp(vectors[i - 1], vectors[i], fraction(i, u));
    // lerp blends the parameters by the arc length fraction, which need not land on u where the
    // curve's speed varies.
    v.param = u;
    return v;
}

MfgVector& MfgVectors::addVectorAtParam(double u)
{
    // The reference is into the vector's storage, so a later insertion can invalidate it.
    return addInOrder(getVectorAtParam(u));
}

Dir MfgVectors::findMfgVector(double u) const
{
    if (vectors.empty())
        throw std::runtime_error("Cannot find a vector on an empty edge");
    const std::size_t i = findInsertPos(u);
    if (i == 0)
        return vectors.front().getDir(edge);
    if (i == vectors.size())
        return vectors.back().getDir(edge);
    // Each neighbour's angles are applied at its own tangent and the finished directions are
    // blended, unlike getVectorAtParam, which blends base directions and angles separately.
    return vectors[i - 1].getDir(edge).slerp(vectors[i].getDir(edge), fraction(i, u));
}

Dir MfgVectors::findOriginDir(double u) const
{
    const std::size_t i = findInsertPos(u);
    if (i == 0)
        return vectors.front().originDir;
    if (i == vectors.size())
        return vectors.back().originDir;
    return vectors[i - 1].originDir.slerp(vectors[i].originDir, fraction(i, u));
}

} // namespace vtl::geometry
