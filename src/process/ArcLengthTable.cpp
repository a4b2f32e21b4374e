#include "process/ArcLengthTable.h"

#include <Adaptor3d_Curve.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vtl::process {

namespace {

// Eight-point Gauss–Legendre nodes and weights on [-1, 1], in symmetric pairs.
constexpr std::array<double, 4> gaussNodes = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                              0.9602898564975363};
constexpr std::array<double, 4> gaussWeights = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                                0.1012285362903763};

double speedAt(const Adaptor3d_Curve& curve, double u)
{
    gp_Pnt p;
    gp_Vec d;
    curve.D1(u, p, d);
    return d.Magnitude();
}

// The length of the curve between a and b (negative when b < a).
double integrate(const Adaptor3d_Curve& curve, double a, double b)
{
    const double middle = 0.5 * (a + b), half = 0.5 * (b - a);
    double sum = 0.0;
    for (std::size_t k = 0; k < gaussNodes.size(); ++k)
        sum += gaussWeights[k]
               * (speedAt(curve, middle - half * gaussNodes[k]) + speedAt(curve, middle + half * gaussNodes[k]));
    return sum * half;
}

// Halving past this depth only chases rounding noise; the piece count bound
// keeps a curve that never settles (noisy derivatives) from growing the table
// without end.
constexpr int maxDepth = 24;
constexpr std::size_t maxPieces = 100000;

// A piece is accepted once splitting it changes its length by no more than
// rounding of the sum could.
bool agrees(double whole, double halves)
{
    return std::abs(whole - halves) <= 1e-12 + 1e-14 * std::abs(halves);
}

} // namespace

ArcLengthTable::ArcLengthTable(const Adaptor3d_Curve& curve)
{
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    std::vector<double> breaks{first};
    const int count = curve.NbIntervals(GeomAbs_CN);
    if (count > 1) {
        TColStd_Array1OfReal bounds(1, count + 1);
        curve.Intervals(bounds, GeomAbs_CN);
        for (int i = 2; i <= count; ++i) {
            if (bounds(i) > breaks.back() && bounds(i) < last)
                breaks.push_back(bounds(i));
        }
    }
    breaks.push_back(last);

    params.push_back(first);
    lengths.push_back(0.0);
    // Depth-first halving, so the pieces come out in parameter order.
    struct Pending
    {
        double a, b, length;
        int depth;
    };
    std::vector<Pending> stack;
    for (std::size_t i = breaks.size() - 1; i-- > 0;)
        stack.push_back({breaks[i], breaks[i + 1], integrate(curve, breaks[i], breaks[i + 1]), 0});
    while (!stack.empty()) {
        const Pending piece = stack.back();
        stack.pop_back();
        const double middle = 0.5 * (piece.a + piece.b);
        const double left = integrate(curve, piece.a, middle), right = integrate(curve, middle, piece.b);
        if (piece.depth >= maxDepth || params.size() + stack.size() >= maxPieces
            || agrees(piece.length, left + right)) {
            params.push_back(middle);
            lengths.push_back(lengths.back() + left);
            params.push_back(piece.b);
            lengths.push_back(lengths.back() + right);
        } else {
            stack.push_back({middle, piece.b, right, piece.depth + 1});
            stack.push_back({piece.a, middle, left, piece.depth + 1});
        }
    }
}

std::size_t ArcLengthTable::pieceOfLength(double s) const
{
    const auto at = std::upper_bound(lengths.begin(), lengths.end(), s);
    const std::size_t i = static_cast<std::size_t>(at - lengths.begin());
    return std::clamp<std::size_t>(i, 1, lengths.size() - 1) - 1;
}

std::size_t ArcLengthTable::pieceOfParameter(double u) const
{
    const auto at = std::upper_bound(params.begin(), params.end(), u);
    const std::size_t i = static_cast<std::size_t>(at - params.begin());
    return std::clamp<std::size_t>(i, 1, params.size() - 1) - 1;
}

double ArcLengthTable::lengthAt(const Adaptor3d_Curve& curve, double u) const
{
    const std::size_t j = pieceOfParameter(u);
    if (u == params[j])
        return lengths[j];
    if (u == params[j + 1])
        return lengths[j + 1];
    return lengths[j] + integrate(curve, params[j], u);
}

double ArcLengthTable::parameterAt(const Adaptor3d_Curve& curve, double s, double guess) const
{
    s = std::clamp(s, 0.0, total());
    const std::size_t j = pieceOfLength(s);
    const double a = params[j], b = params[j + 1];
    const double sa = lengths[j], sb = lengths[j + 1];
    if (s <= sa || sb <= sa)
        return a;
    if (s >= sb)
        return b;
    double lo = a, hi = b;
    double u = guess > a && guess < b ? guess : a + (s - sa) / (sb - sa) * (b - a);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double f = sa + integrate(curve, a, u) - s;
        if (f == 0.0)
            return u;
        if (f > 0.0)
            hi = u;
        else
            lo = u;
        const double speed = speedAt(curve, u);
        const double next = speed > 0.0 ? u - f / speed : lo - 1.0;
        // Once the miss is this small, the Newton step leaves an error of
        // the order of its square: done.
        if (std::abs(f) <= 1e-8 && next >= a && next <= b)
            return next;
        u = next > lo && next < hi ? next : 0.5 * (lo + hi);
        if (hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * std::max(std::abs(lo), std::abs(hi)))
            return u;
    }
    return u;
}

} // namespace vtl::process
