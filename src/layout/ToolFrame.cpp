/*
 * Makes a tool frame from a "tooldata" element and keeps the two in step. Create builds the frame,
 * registers it and lists it with its tool; afterwards getPose answers from the tool data held in
 * memory, and setPose changes that copy and the element together.
 */
#include "layout/ToolFrame.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

ToolFrame::ToolFrame(std::shared_ptr<sdf::Element> element_, sdf::SdfContainer* tool)
    : SdfContainer(std::move(element_), sdf::ObjectType::ToolFrame)
    , owner(tool)
{
    if (element->label() != "tooldata")
        throw std::logic_error("a tool frame needs a \"tooldata\" element");
    // Read with its default, so an unnamed frame is "welding_gun".
    name = element->asString("name");
    // Tool's constructor is still running when it creates its frames, so only the tool's finished
    // base part may be used here.
    setVisAndObjParent(tool->getId());
    toolData = element->asToolData("value");
}

ToolFrame::~ToolFrame() = default;

ToolFrame* ToolFrame::Create(std::shared_ptr<sdf::Element> element, sdf::SdfContainer* tool)
{
    if (!element)
        throw std::invalid_argument("no tool data element");
    if (!tool)
        throw std::invalid_argument("a tool frame needs its tool");
    std::unique_ptr<ToolFrame> frame(new ToolFrame(std::move(element), tool));
    sdf::SdfManager::Add(frame.get());
    // Listed after Add, so a frame whose registration throws leaves no id among the tool's
    // children.
    tool->addObjChild(frame->id);
    return frame.release();
}

vtl::rob::PoseTemplate<double> ToolFrame::getPose() const
{
    return toolData.tframe;
}

void ToolFrame::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    toolData.tframe = newPose;
    pose = newPose;
    // The whole tool data is written, so its other values go back along with the new frame.
    element->Set("value", toolData);
}

} // namespace vtl::layout
