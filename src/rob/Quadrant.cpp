/*
 * Numbers quadrants by truncating toward zero after a tiny shift, so 90 gives 0 and -90 gives -1.
 */
#include "rob/Quadrant.h"

namespace vtl::rob {

int AngleToQuadrant(double angle)
{
    if (angle > 0)
        return static_cast<int>((angle - 0.000001) / 90);
    return static_cast<int>((angle + 0.000001) / 90 - 1);
}

bool AreCriticalEqualQuad(int q1, int q2)
{
    if (q1 == q2)
        return true;
    const auto critical = [](int q) { return q == 0 || q == -1; };
    return critical(q1) && critical(q2);
}

} // namespace vtl::rob
