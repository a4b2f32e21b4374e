#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace vtl::task {

namespace {

rob::Vec3Template<double> axisX(const rob::PoseTemplate<double>& pose)
{
    return pose.rotation() * rob::Vec3Template<double>(1.0, 0.0, 0.0);
}

// X × Z: the frame's -Y, along which the short side of a rectangle runs.
rob::Vec3Template<double> axisW(const rob::PoseTemplate<double>& pose)
{
    return axisX(pose).cross(pose.rotation() * rob::Vec3Template<double>(0.0, 0.0, 1.0));
}

// Keeps the start in the same quadrant of the centre frame: a corner, or
// where the corner arc meets the edge along which the path leaves.
rob::PosTemplate<double> cornerStart(const FeatureShape& old, const rob::PoseTemplate<double>& newCenter, double a,
                                     double b,
                                double r)
{
    const rob::PoseTemplate<double>& oldCenter = old.center();
    const rob::Vec3Template<double> v = old.start() - oldCenter.pos;
    const double s1 = v.dot(axisW(oldCenter)) < 0.0 ? -1.0 : 1.0;
    const double s2 = v.dot(axisX(oldCenter)) < 0.0 ? -1.0 : 1.0;
    double ha = a / 2.0;
    double hb = b / 2.0;
    if (r != 0.0) {
        if (old.firstEdgeDir().isParallel(axisX(oldCenter)))
            ha -= r;
        else
            hb -= r;
    }
    return newCenter.pos + axisW(newCenter) * (s1 * hb) + axisX(newCenter) * (s2 * ha);
}

} // namespace

std::shared_ptr<FeatureShape> FeatureShapeBuilder::BuildModified(const std::shared_ptr<FeatureShape>& shape,
                                                                 const FeatureShapeParams& params)
{
    if (!shape)
        return nullptr;

    const rob::PoseTemplate<double>& oldCenter = shape->center();
    const rob::PoseTemplate<double> newCenter = params.center.value_or(oldCenter);
    // Only the turn that carries the old centre frame onto the new one
    // applies to directions and offsets.
    const rob::RotationTemplate<double> turn = newCenter.rotation() * oldCenter.rotation().inverse();
    const rob::DirTemplate<double> newDir = turn * shape->firstEdgeDir();
    const rob::Vec3Template<double> offset = turn * (shape->start() - oldCenter.pos);

    std::shared_ptr<FeatureShape> made;
    rob::PosTemplate<double> newStart;
    switch (shape->type()) {
    case FeatureShapeType::Circle: {
        const auto& circle = static_cast<const Circle&>(*shape);
        const double diameter = params.diameter.value_or(circle.diameter());
        made = std::make_shared<Circle>(diameter);
        newStart = newCenter.pos + offset.normalized() * (diameter / 2.0);
        break;
    }
    case FeatureShapeType::RegularPolygon: {
        const auto& polygon = static_cast<const RegularPolygon&>(*shape);
        const unsigned sides = polygon.sideNum();
        // sin(π/n) is 0 for one side and not a number without sides: such a
        // polygon has no circumradius to carry its start to.
        if (sides < 2)
            throw std::logic_error("regular polygon with " + std::to_string(sides) + " sides cannot be modified");
        const double side = params.sideLength.value_or(polygon.sideLength());
        made = std::make_shared<RegularPolygon>(sides, side);
        const double circumradius = side / (2.0 * std::sin(std::numbers::pi / static_cast<double>(sides)));
        newStart = newCenter.pos + offset.normalized() * circumradius;
        break;
    }
    case FeatureShapeType::Rectangle: {
        const auto& rectangle = static_cast<const Rectangle&>(*shape);
        const double longEdge = params.longEdge.value_or(rectangle.longEdge());
        const double shortEdge = params.shortEdge.value_or(rectangle.shortEdge());
        const double radius = params.cornerRadius.value_or(rectangle.cornerRadius());
        made = std::make_shared<Rectangle>(longEdge, shortEdge, newDir, radius);
        newStart = cornerStart(*shape, newCenter, longEdge, shortEdge, radius);
        break;
    }
    case FeatureShapeType::Slot: {
        const auto& slot = static_cast<const Slot&>(*shape);
        const double diameter = params.diameter.value_or(slot.diameter());
        const double lineLength = params.lineLength.value_or(slot.lineLength());
        made = std::make_shared<Slot>(diameter, lineLength, newDir);
        newStart = cornerStart(*shape, newCenter, lineLength, diameter, 0.0);
        break;
    }
    default:
        return nullptr;
    }

    const bool newCCW = params.isCCW.value_or(shape->isCCW());
    if (newCCW == shape->isCCW()) {
        made->setCommonInfo(newCenter, newStart, newDir, newCCW);
    } else {
        // Reversing from the opposite sense turns the direction as a path
        // whose sense becomes the new one; the start stays.
        made->setCommonInfo(newCenter, newStart, newDir, !newCCW);
        made->reverseDirection();
    }
    return made;
}

} // namespace vtl::task
