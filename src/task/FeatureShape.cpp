/*
 * Holds the placement that planar shapes share, turns a shape to run the other way, and carries
 * shapes to and from the "feature_shape" element. Save writes the shared fields and then hands the
 * same child to the kind's saveParameters; Load picks the class by the "type" text and finishes
 * with setCommonInfo. Reversal has two steps: the base flips the sense, then the kind turns the
 * first edge direction about the centre frame's Z axis. That turn reads the centre pose, so the
 * common info has to be set before a shape is reversed.
 */
#include "task/FeatureShape.h"

#include "task/FeatureShapeBuilder.h"

#include "sdformat/Element.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace vtl::task {

// --- FeatureShape ---

FeatureShape::FeatureShape(FeatureShapeType type)
    : shapeType(type)
{
}

// The direction given here is overwritten once setCommonInfo runs, which Load and the builder
// functions call on a newly made shape.
FeatureShape::FeatureShape(FeatureShapeType type, rob::DirTemplate<double> firstEdgeDir)
    : shapeType(type)
    , edgeDir(firstEdgeDir)
{
}

// Flips the sense only. The overrides call this before turning the edge direction, because the
// rectangle and the polygon choose the sign of their turn from the flag as it stands after the
// flip.
void FeatureShape::reverseDirection()
{
    ccw = !ccw;
}

void FeatureShape::setCommonInfo(rob::PoseTemplate<double> center, rob::PosTemplate<double> start,
                                 rob::DirTemplate<double> firstEdgeDir, bool isCCW)
{
    centerPose = center;
    startPos = start;
    edgeDir = firstEdgeDir;
    ccw = isCCW;
}

void FeatureShape::rotateFirstEdgeDirAroundNormal(double angle)
{
    // The edge direction is stored in the parent frame, so the centre frame's local Z has to be
    // rotated there before it can serve as the axis.
    const rob::DirTemplate<double> normal = centerPose.rotation() * rob::DirTemplate<double>(0.0, 0.0, 1.0);
    edgeDir = vtl::rob::RotationTemplate<double>(angle, normal) * edgeDir;
}

// Load compares against these same texts, so a change here needs the same change there. "none" is
// not among those it accepts and loads as no shape.
std::string FeatureShape::TypeText(FeatureShapeType type)
{
    switch (type) {
    case FeatureShapeType::Circle:
        return "circle";
    case FeatureShapeType::Rectangle:
        return "rectangle";
    case FeatureShapeType::RegularPolygon:
        return "regular_polygon";
    case FeatureShapeType::Slot:
        return "slot";
    default:
        return "none";
    }
}

void FeatureShape::Save(std::shared_ptr<sdf::Element> element) const
{
    if (!element)
        throw std::logic_error("a feature shape needs an element to be saved into");
    const auto featureShape = element->touch("feature_shape");
    featureShape->set("type", TypeText(shapeType));
    featureShape->set("center", centerPose);
    // The schema stores both as plain vectors.
    featureShape->set("start", startPos.toVec3());
    featureShape->set("is_counter_clockwise", ccw);
    featureShape->set("first_edge_dir", rob::Vec3Template<double>(edgeDir.x, edgeDir.y, edgeDir.z));
    saveParameters(featureShape);
}

// --- Circle ---

Circle::Circle(double diameter)
    : FeatureShape(FeatureShapeType::Circle)
    , diameter_(diameter)
{
}

void Circle::reverseDirection()
{
    FeatureShape::reverseDirection();
    // The path leaves a circle along its tangent, so going back means the opposite tangent. A half
    // turn gives it for either sense, so no sign has to be chosen.
    rotateFirstEdgeDirAroundNormal(std::numbers::pi);
}

std::string Circle::getTypeName() const
{
    return "Circle";
}

void Circle::saveParameters(std::shared_ptr<sdf::Element> featureShape) const
{
    featureShape->set("diameter", diameter_);
}

// --- Rectangle ---

Rectangle::Rectangle(double longEdge, double shortEdge, rob::DirTemplate<double> firstEdgeDir, double cornerRadius)
    : FeatureShape(FeatureShapeType::Rectangle, firstEdgeDir)
    , longEdge_(longEdge)
    , shortEdge_(shortEdge)
    , cornerRadius_(cornerRadius)
{
}

void Rectangle::reverseDirection()
{
    FeatureShape::reverseDirection();
    // Up to a radius of 0.001 the corner counts as sharp. The flag is already flipped here: a
    // counter-clockwise path leaving the lower left corner along +X is now clockwise, gets +90
    // degrees and leaves along +Y. The opposite sign would point it out of the rectangle.
    if (cornerRadius_ > 0.001)
        rotateFirstEdgeDirAroundNormal(std::numbers::pi);
    else
        rotateFirstEdgeDirAroundNormal(isCCW() ? -std::numbers::pi / 2 : std::numbers::pi / 2);
}

std::string Rectangle::getTypeName() const
{
    return "Rectangle";
}

void Rectangle::saveParameters(std::shared_ptr<sdf::Element> featureShape) const
{
    featureShape->set("edge_length1", longEdge_);
    featureShape->set("edge_length2", shortEdge_);
    featureShape->set("corner_radius", cornerRadius_);
}

// --- RegularPolygon ---

RegularPolygon::RegularPolygon(unsigned sideNum, double sideLength)
    : FeatureShape(FeatureShapeType::RegularPolygon)
    , sideNum_(sideNum)
    , sideLength_(sideLength)
{
}

void RegularPolygon::reverseDirection()
{
    // A "regular_polygon" stored without "side_num" has no sides: its turn
    // would be π − 2π/0, no number.
    if (sideNum_ == 0)
        throw std::logic_error("regular polygon with 0 sides cannot be reversed");
    FeatureShape::reverseDirection();
    // Angle between the two sides that meet at the start: 60 degrees for 3 sides, 108 for 5, 120
    // for 6. The sign follows the flipped sense, so the turn sweeps through the inside of the
    // polygon.
    const double interior = std::numbers::pi - 2.0 * std::numbers::pi / static_cast<double>(sideNum_);
    rotateFirstEdgeDirAroundNormal(isCCW() ? -interior : interior);
}

// Plays no part in saving, which uses TypeText: a polygon of 4 sides can be stored and loaded,
// though asking for its name throws.
std::string RegularPolygon::getTypeName() const
{
    switch (sideNum_) {
    case 3:
        return "Triangle";
    case 5:
        return "Pentagon";
    case 6:
        return "Hexagon";
    default:
        throw std::logic_error("RegularPolygon::getTypeName: unsupported side count");
    }
}

void RegularPolygon::saveParameters(std::shared_ptr<sdf::Element> featureShape) const
{
    // The key "edge_length1" is shared between kinds: side length here, long edge for a rectangle,
    // straight side for a slot. Only the "type" text tells them apart.
    featureShape->set("edge_length1", sideLength_);
    featureShape->set("side_num", sideNum_);
}

// --- Slot ---

Slot::Slot(double diameter, double lineLength, rob::DirTemplate<double> firstEdgeDir)
    : FeatureShape(FeatureShapeType::Slot, firstEdgeDir)
    , diameter_(diameter)
    , lineLength_(lineLength)
{
}

void Slot::reverseDirection()
{
    FeatureShape::reverseDirection();
    rotateFirstEdgeDirAroundNormal(std::numbers::pi);
}

std::string Slot::getTypeName() const
{
    return "Slot";
}

void Slot::saveParameters(std::shared_ptr<sdf::Element> featureShape) const
{
    featureShape->set("diameter", diameter_);
    // Length of one straight side without the half circles: diameter 10 and line length 30 make a
    // slot 40 long from end to end.
    featureShape->set("edge_length1", lineLength_);
}

// --- FeatureShapeBuilder ---

std::shared_ptr<FeatureShape> FeatureShapeBuilder::Load(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        return nullptr;
    const auto featureShape = element->get("feature_shape");
    if (!featureShape)
        return nullptr;

    const std::string kind = featureShape->asString("type");
    // Settled before the other values are read; past this test the final else below can take what
    // is left as a slot.
    if (kind != "circle" && kind != "rectangle" && kind != "regular_polygon" && kind != "slot")
        return nullptr;

    const bool ccw = featureShape->asBool("is_counter_clockwise");
    const rob::PosTemplate<double> start(featureShape->asVec3("start"));
    const rob::PoseTemplate<double> center = featureShape->asPose("center");
    // Read for every kind, so a zero vector stops the loading of a circle as well. Circle and
    // polygon constructors do not take it and receive it through setCommonInfo.
    const rob::DirTemplate<double> firstEdgeDir(featureShape->asVec3("first_edge_dir"));

    std::shared_ptr<FeatureShape> shape;
    if (kind == "circle") {
        shape = std::make_shared<Circle>(featureShape->asDouble("diameter"));
    } else if (kind == "rectangle") {
        const double first = featureShape->asDouble("edge_length1");
        const double second = featureShape->asDouble("edge_length2");
        // Older shapes have no corner radius; reading adds none.
        const double cornerRadius =
            featureShape->exists("corner_radius") ? featureShape->asDouble("corner_radius") : 0.0;
        // The constructor stores its arguments as given, so the two lengths are sorted here: 20
        // and 50 load as long edge 50 and short edge 20, whichever key holds which.
        shape = std::make_shared<Rectangle>(std::max(first, second), std::min(first, second), firstEdgeDir,
                                            cornerRadius);
    } else if (kind == "regular_polygon") {
        shape = std::make_shared<RegularPolygon>(featureShape->asUInt("side_num"),
                                                 featureShape->asDouble("edge_length1"));
    } else {
        shape = std::make_shared<Slot>(featureShape->asDouble("diameter"), featureShape->asDouble("edge_length1"),
                                       firstEdgeDir);
    }
    // Completes the shape; until this call its centre, start and sense still hold their defaults.
    shape->setCommonInfo(center, start, firstEdgeDir, ccw);
    return shape;
}

} // namespace vtl::task
