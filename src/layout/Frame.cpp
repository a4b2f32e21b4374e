/*
 * Creates station frames, either from an existing element or, in Build, from a new one that it
 * fills in first.
 */
#include "layout/Frame.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <stdexcept>

namespace vtl::layout {

Frame::Frame(std::shared_ptr<sdf::Element> element_)
    : SdfNode(std::move(element_), sdf::ObjectType::Frame)
{
    setObjParentAsDefault();
    // An anchor of 0 means none; hasAnchor tests the same value.
    setVisualParent(element->asUInt("anchor"));
    pose = element->asPose("pose");
}

Frame::~Frame() = default;

Frame* Frame::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no frame element");
    std::unique_ptr<Frame> frame(new Frame(std::move(element)));
    sdf::SdfManager::Add(frame.get());
    return frame.release();
}

Frame* Frame::Build(unsigned id, const std::string& name, const vtl::rob::PoseTemplate<double>& pose,
                    unsigned anchor)
{
    const auto element = GetStationElem()->appendObject("frame", id, name);
    try {
        // Pose and anchor must be in the element before Create, because the constructor reads both
        // from there.
        element->Set("pose", pose);
        element->Set("anchor", anchor);
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

} // namespace vtl::layout
