/*
 * Makes view points from "view_point" elements: Create takes an existing element, while Build
 * appends one and passes it to Create. Later pose changes go through setPose, which updates the
 * object and its element together.
 */
#include "layout/ViewPoint.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

ViewPoint::ViewPoint(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::ViewPoint)
{
    if (element->label() != "view_point")
        throw std::logic_error("a view point needs a \"view_point\" element");
    setObjParentAsDefault();
    // Loading rounds to float but leaves the element's double values alone: a coordinate of
    // 16777217 becomes 16777216 here and stays exact in the element until setPose writes the
    // rounded pose back.
    pose = vtl::rob::PoseTemplate<float>(element->asPose("pose"));
}

ViewPoint::~ViewPoint() = default;

ViewPoint* ViewPoint::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no view point element");
    // The unique_ptr deletes the view point if Add refuses it.
    std::unique_ptr<ViewPoint> viewPoint(new ViewPoint(std::move(element)));
    sdf::SdfManager::Add(viewPoint.get());
    return viewPoint.release();
}

ViewPoint* ViewPoint::Build(std::shared_ptr<sdf::Element> parentElement, unsigned id, const std::string& name,
                            const vtl::rob::PoseTemplate<float>& pose)
{
    if (!parentElement)
        throw std::invalid_argument("no element to add the view point to");
    const auto element = parentElement->appendObject("view_point", id, name);
    try {
        // Must come before Create, whose constructor reads the pose from the element.
        element->Set("pose", vtl::rob::PoseTemplate<double>(pose));
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

void ViewPoint::setPose(const vtl::rob::PoseTemplate<float>& newPose)
{
    pose = newPose;
    element->Set("pose", vtl::rob::PoseTemplate<double>(newPose));
}

} // namespace vtl::layout
