#pragma once

// Replaces a free-form curve by a chain of bi-arcs (two tangent circular arcs
// per piece) within a tolerance; straight stretches become straight elements.

#include <Standard_Handle.hxx>

#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

class Geom_BSplineCurve;
class Geom_BezierCurve;

namespace vtl::geometry {

class BiarcFail : public std::runtime_error
{
public:
    BiarcFail()
        : std::runtime_error("Geometry computation failure")
    {
    }
};

class UnhandledCase : public std::runtime_error
{
public:
    UnhandledCase()
        : std::runtime_error("Unhandled cases. Needs investigation.")
    {
    }
};

struct BiArc
{
    // A rational quadratic B-spline on [0, 1] whose second knot joins the two
    // arcs; for a straight element the straight piece itself.
    opencascade::handle<Geom_BSplineCurve> curve;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double deviation = 0.0;
    bool isLine = false;
};

class BiArcApprox
{
public:
    // minDistance is kept for callers; the approximation does not use it.
    BiArcApprox(double minDistance, double tolerance, std::vector<BiArc>& arcs);

    // Elements are appended in curve order. Failures (BiarcFail, UnhandledCase,
    // std::runtime_error from the geometry kernel) leave the elements appended
    // so far in place. A piece that still misses the tolerance after
    // maxSplitDepth halvings, or that shrinks to a point, ends with BiarcFail.
    void build(const opencascade::handle<Geom_BSplineCurve>& curve, double first, double last);
    // Trims the caller's curve itself to [first, last] before approximating it.
    void build(const opencascade::handle<Geom_BezierCurve>& curve, double first, double last);

    static constexpr int maxSplitDepth = 24;

private:
    struct Piece
    {
        opencascade::handle<Geom_BezierCurve> curve;
        int depth = 0;
    };

    void processOneBezier(const opencascade::handle<Geom_BezierCurve>& piece);
    bool tryBiarc(const opencascade::handle<Geom_BezierCurve>& piece);
    void splitBezier(const Piece& piece);
    bool isStraight(const opencascade::handle<Geom_BezierCurve>& piece) const;
    static double maxDistanceBB(const opencascade::handle<Geom_BezierCurve>& piece,
                                const opencascade::handle<Geom_BSplineCurve>& biarc);

    double minDistance;
    double tolerance;
    std::vector<BiArc>& arcs;
    std::deque<Piece> pending;
};

} // namespace vtl::geometry
