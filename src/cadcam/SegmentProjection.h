#pragma once

namespace cadcam {

// Squared distance from p to the segment a-b with the clamped parameter
// (from a) and the foot point; a degenerate segment gives 0 and foot a.
// Inline for the hot loops of the distance searches.
template <typename Point>
inline double ProjectOnSegment(const Point& p, const Point& a, const Point& b, double& parameter, Point& foot)
{
    const Point d = b - a;
    const double w = Dot(d, p - a);
    if (w <= 0) {
        parameter = 0;
        foot = a;
    } else {
        const double length2 = Dot(d, d);
        if (length2 <= w) {
            parameter = 1;
            foot = b;
        } else {
            parameter = w / length2;
            foot = a + d * parameter;
        }
    }
    return (foot - p).Length2();
}

} // namespace cadcam
