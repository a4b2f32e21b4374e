/*
 * Turns a "tool" element into a tool with one ToolFrame for each "tooldata" child. The constructor
 * makes the frames, so they are registered before Create registers the tool itself. Whichever way
 * the tool ends, its frames go through releaseFrames.
 */
#include "layout/Tool.h"

#include "layout/LibraryMechanism.h"
#include "layout/Ownership.h"
#include "layout/ToolFrame.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

Tool::Tool(std::shared_ptr<sdf::Element> element_)
    : Mechanism(std::move(element_), sdf::ObjectType::Tool)
{
    if (element->label() != "tool")
        throw std::logic_error("a tool needs a \"tool\" element");
    setVisAndObjParent(element->asUInt("parent"));
    // A constructor that throws never gets its own destructor run, so ~Tool cannot help here: if
    // the third child fails, the first two frames are released by the handler.
    try {
        for (const auto& child : element->children("tooldata"))
            toolFrames.push_back(ToolFrame::Create(child, this));
    } catch (...) {
        releaseFrames();
        throw;
    }
}

Tool::~Tool()
{
    releaseFrames();
}

void Tool::releaseFrames()
{
    for (ToolFrame* frame : toolFrames)
        releaseOwned(frame);
    toolFrames.clear();
}

Tool* Tool::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no tool element");
    // Should Add throw, the unique_ptr deletes the tool, and ~Tool releases its frames.
    std::unique_ptr<Tool> tool(new Tool(std::move(element)));
    sdf::SdfManager::Add(tool.get());
    return tool.release();
}

Tool* Tool::Build(const std::string& name, const std::filesystem::path& library,
                  const vtl::rob::PoseTemplate<double>& pose)
{
    return static_cast<Tool*>(addMechanismFromLibrary(
        name, "tool", library, pose,
        [](std::shared_ptr<sdf::Element> element) -> sdf::SdfObject* { return Create(std::move(element)); }));
}

} // namespace vtl::layout
