#pragma once

namespace vtl::rob {

// The quadrant number of a joint angle in degrees: 0 for (0, 90], 1 for
// (90, 180], -1 for (-90, 0], ...; every border sits 0.000001 degree past the
// multiple of 90, away from zero.
int AngleToQuadrant(double angle);

// Equal quadrants, or both critical (0 or -1, the two that meet at zero).
bool AreCriticalEqualQuad(int q1, int q2);

} // namespace vtl::rob
