/*
 * Turns three picked points into a frame pose, either through FrameUtil or at the centre of the
 * circle they lie on. Both ways first pass the same test for usable points, and bad points end in
 * std::invalid_argument.
 */
#include "plugins/home/model/FrameGeometry.h"

#include "rob/TPCircle.h"

#include <stdexcept>

namespace plugin::home {

namespace {

using Vec = vtl::rob::Vec3Template<double>;

Vec frameVec(const QVector3D& p)
{
    return {double(p.x()), double(p.y()), double(p.z())};
}

} // namespace

bool AreFramePoints(const QVector3D& p1, const QVector3D& p2, const QVector3D& p3)
{
    const Vec u = frameVec(p2) - frameVec(p1);
    const Vec v = frameVec(p3) - frameVec(p1);
    const double lu = u.length();
    const double lv = v.length();
    if (lu <= 1e-7 || lv <= 1e-7 || (frameVec(p3) - frameVec(p2)).length() <= 1e-7)
        return false;
    // The cross product's length is lu * lv * sin(angle), so dividing out the lengths makes this a
    // test of the angle alone, whatever the size of the triangle.
    return u.cross(v).length() > 1e-9 * lu * lv;
}

vtl::rob::PoseTemplate<double> FramePoseFromPoints(vtl::gui::FrameUtil::Mode mode, const QVector3D& p1,
                                                   const QVector3D& p2, const QVector3D& p3)
{
    if (!AreFramePoints(p1, p2, p3))
        throw std::invalid_argument("The points coincide or lie on one line: they define no frame");
    return vtl::gui::FrameUtil::GetFramePose(mode, p1, p2, p3);
}

vtl::rob::PoseTemplate<double> FramePoseFromCirclePoints(const QVector3D& p1, const QVector3D& p2,
                                                         const QVector3D& p3)
{
    if (!AreFramePoints(p1, p2, p3))
        throw std::invalid_argument("The points coincide or lie on one line: they define no circle");
    Vec centre;
    try {
        centre = vtl::rob::TPCircle(frameVec(p1), frameVec(p2), frameVec(p3)).R;
    } catch (const vtl::rob::TPCircleFail& failure) {
        // Translated so that callers have one exception type to expect for bad points.
        throw std::invalid_argument(failure.what());
    }
    using Dir = vtl::rob::DirTemplate<double>;
    // Z follows the order of the points: (1,0,0), (0,1,0), (-1,0,0) give (0,0,2), so +Z with the
    // points running counter-clockwise around it. X is then (1,0,0) and Y = Z x X is (0,1,0), a
    // right-handed frame.
    const Dir z((frameVec(p2) - frameVec(p1)).cross(frameVec(p3) - frameVec(p2)));
    const Dir x(frameVec(p1) - centre);
    const Dir y(z.cross(x));
    return {vtl::rob::PosTemplate<double>(centre),
            vtl::rob::OrientTemplate<double>(vtl::rob::RotationTemplate<double>::FromAxes(x, y, z))};
}

} // namespace plugin::home
