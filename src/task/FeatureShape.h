#pragma once

#include "rob/Pose.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace vtl::task {

enum class FeatureShapeType : std::int32_t { None = 0, Circle = 1, Rectangle = 2, RegularPolygon = 3, Slot = 4 };

// A planar feature recognised in a contour. The centre frame's origin is the
// feature's centre and its Z axis the plane's normal; the contour starts at
// the start point and leaves it along the first edge direction, turning about
// the normal as the counter-clockwise flag says.
class FeatureShape
{
public:
    FeatureShape(const FeatureShape&) = default;
    FeatureShape& operator=(const FeatureShape&) = default;
    virtual ~FeatureShape() = default;

    // Travels the contour the other way from the same start point.
    virtual void reverseDirection();
    virtual std::string getTypeName() const = 0;

    FeatureShapeType type() const { return shapeType; }
    bool isCCW() const { return ccw; }
    const vtl::rob::PoseTemplate<double>& center() const { return centerPose; }
    const vtl::rob::PosTemplate<double>& start() const { return startPos; }
    const vtl::rob::DirTemplate<double>& firstEdgeDir() const { return edgeDir; }
    void setIsCCW(bool isCCW) { ccw = isCCW; }
    void setCommonInfo(vtl::rob::PoseTemplate<double> center, vtl::rob::PosTemplate<double> start,
                       vtl::rob::DirTemplate<double> firstEdgeDir, bool isCCW);

    // Writes the shape into the "feature_shape" child of element (created
    // when absent). Children of another kind stay as they were.
    void Save(std::shared_ptr<sdf::Element> element) const;

    // The element text of a kind; "none" for any value outside the kinds.
    static std::string TypeText(FeatureShapeType type);

protected:
    explicit FeatureShape(FeatureShapeType type);
    FeatureShape(FeatureShapeType type, vtl::rob::DirTemplate<double> firstEdgeDir);

    // Right-hand rotation of the first edge direction about the normal.
    void rotateFirstEdgeDirAroundNormal(double angle);

private:
    virtual void saveParameters(std::shared_ptr<sdf::Element> featureShape) const = 0;

    FeatureShapeType shapeType;
    vtl::rob::PoseTemplate<double> centerPose;
    vtl::rob::PosTemplate<double> startPos;
    vtl::rob::DirTemplate<double> edgeDir;
    bool ccw = true;
};

class Circle : public FeatureShape
{
public:
    explicit Circle(double diameter);

    void reverseDirection() override;
    std::string getTypeName() const override;
    double diameter() const { return diameter_; }

private:
    void saveParameters(std::shared_ptr<sdf::Element> featureShape) const override;

    double diameter_;
};

// Its first edge direction runs along the long edges.
class Rectangle : public FeatureShape
{
public:
    Rectangle(double longEdge, double shortEdge, vtl::rob::DirTemplate<double> firstEdgeDir, double cornerRadius);

    // Rounded corners turn back along the same edge; sharp ones, whose start
    // is a corner, turn onto the corner's other edge.
    void reverseDirection() override;
    std::string getTypeName() const override;
    double longEdge() const { return longEdge_; }
    double shortEdge() const { return shortEdge_; }
    double cornerRadius() const { return cornerRadius_; }

private:
    void saveParameters(std::shared_ptr<sdf::Element> featureShape) const override;

    double longEdge_;
    double shortEdge_;
    double cornerRadius_;
};

class RegularPolygon : public FeatureShape
{
public:
    RegularPolygon(unsigned sideNum, double sideLength);

    // Turns through the interior angle. std::logic_error, changing nothing,
    // without sides.
    void reverseDirection() override;
    // "Triangle", "Pentagon" or "Hexagon"; std::logic_error for other counts.
    std::string getTypeName() const override;
    unsigned sideNum() const { return sideNum_; }
    double sideLength() const { return sideLength_; }

private:
    void saveParameters(std::shared_ptr<sdf::Element> featureShape) const override;

    unsigned sideNum_;
    double sideLength_;
};

// Two parallel straight sides of the line length joined by two half circles
// of the diameter; the first edge direction runs along the straight sides.
class Slot : public FeatureShape
{
public:
    Slot(double diameter, double lineLength, vtl::rob::DirTemplate<double> firstEdgeDir);

    void reverseDirection() override;
    std::string getTypeName() const override;
    double diameter() const { return diameter_; }
    double lineLength() const { return lineLength_; }

private:
    void saveParameters(std::shared_ptr<sdf::Element> featureShape) const override;

    double diameter_;
    double lineLength_;
};

} // namespace vtl::task
