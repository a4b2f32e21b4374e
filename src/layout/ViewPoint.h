#pragma once

#include "sdformat/SdfObject.h"

#include "rob/Pose.h"

#include <memory>
#include <string>

namespace vtl::layout {

// A named camera pose saved in the station. The element keeps the pose in
// double precision, the object in single precision.
class ViewPoint : public sdf::SdfObject
{
public:
    ViewPoint(const ViewPoint&) = default;
    ViewPoint(ViewPoint&&) = default;
    ViewPoint& operator=(const ViewPoint&) = default;
    ViewPoint& operator=(ViewPoint&&) = default;
    ~ViewPoint() override;

    // std::logic_error "object exists" for a taken id.
    static ViewPoint* Create(std::shared_ptr<sdf::Element> element);
    // Appends a "view_point" element to parentElement and creates the view
    // point from it; on failure the element is taken out again.
    static ViewPoint* Build(std::shared_ptr<sdf::Element> parentElement, unsigned id, const std::string& name,
                            const vtl::rob::PoseTemplate<float>& pose);

    const vtl::rob::PoseTemplate<float>& getPose() const { return pose; }
    // Also writes the element's "pose".
    void setPose(const vtl::rob::PoseTemplate<float>& pose);

private:
    explicit ViewPoint(std::shared_ptr<sdf::Element> element);

    vtl::rob::PoseTemplate<float> pose;
};

} // namespace vtl::layout
