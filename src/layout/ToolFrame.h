#pragma once

#include "sdformat/SdfContainer.h"

#include "rob/ToolData.h"

#include <memory>

namespace vtl::layout {

// One tool centre point of a tool, with its payload.
class ToolFrame : public sdf::SdfContainer
{
public:
    ToolFrame(const ToolFrame&) = delete;
    ToolFrame& operator=(const ToolFrame&) = delete;
    ~ToolFrame() override;

    // Registers the frame and lists it among the tool's object children.
    static ToolFrame* Create(std::shared_ptr<sdf::Element> element, sdf::SdfContainer* tool);

    // The tool centre point frame, relative to the tool.
    vtl::rob::PoseTemplate<double> getPose() const override;
    // Moves the tool centre point frame and writes the tool data back: a
    // "tooldata" element keeps its frame in "value", it has no "pose".
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    vtl::rob::ToolData getToolData() const { return toolData; }

private:
    ToolFrame(std::shared_ptr<sdf::Element> element, sdf::SdfContainer* tool);

    sdf::SdfContainer* owner = nullptr;
    vtl::rob::ToolData toolData;
};

} // namespace vtl::layout
