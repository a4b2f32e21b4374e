#pragma once

#include "task/FeatureShape.h"
#include "task/Operation.h"

#include "rob/Pose.h"

#include <memory>
#include <string_view>

namespace vtl {
class ControllerInterface;
}

namespace vtl::task {

// A sub-operation that machines one recognised feature, stored as the
// "feature_shape" child of its element in world coordinates. The geometric
// accessors answer in the coordinates of the work object that the parent
// process operation's path generation uses.
class FeatureOperation : public ProcessSubOperation
{
public:
    // Writes a new "operation" element (id 0 takes a fresh id) with the shape,
    // under the station or the task, and makes it the last child of the
    // parent when there is one. On failure nothing stays behind.
    static FeatureOperation* Build(unsigned id, unsigned taskId, unsigned parentId,
                                   std::shared_ptr<FeatureShape> shape, std::string_view name);
    static sdf::ObjectType GetObjectType() { return sdf::ObjectType::FeatureOperation; }

    explicit FeatureOperation(std::shared_ptr<sdf::Element> element);

    const std::shared_ptr<FeatureShape>& getFeatureShape() const { return shape; }
    // Replaces the stored shape; an empty one clears it.
    void setFeatureShape(const std::shared_ptr<FeatureShape>& newShape);
    bool hasFeatureShape() const { return shape != nullptr; }
    // None without a shape.
    FeatureShapeType getType();

    // The world pose of the parent's path-generation work object; identity at
    // the top level, without "path_gen", for work object 0 (the default), for
    // an object that is no work object, or at station level. An unregistered
    // id throws std::out_of_range.
    vtl::rob::PoseTemplate<double> getWobjWorldPose();
    vtl::rob::PoseTemplate<double> getCenter();
    vtl::rob::PosTemplate<double> getStart();
    vtl::rob::DirTemplate<double> getFirstEdgeDir();
    // True without a shape.
    bool isCCW() const;

    // std::runtime_error when the shape is of another kind or missing.
    double getDiameter() const;
    double getRadius() const;
    double getLongEdge() const;
    double getShortEdge() const;
    double getCornerRadius() const;
    double getSideLength() const;
    double getSideNum() const;
    double getLineLength() const;

private:
    vtl::ControllerInterface* requireTaskController() const;

    std::shared_ptr<FeatureShape> shape;
};

} // namespace vtl::task
