#pragma once

#include "layout/Mechanism.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vtl::layout {

class ToolFrame;

// A mechanism that grips or paints; its tool frames carry the tool data the
// task model makes tool data items from.
class Tool : public Mechanism
{
public:
    ~Tool() override;

    // Registers the tool, its links, joints and frames; on failure nothing
    // stays registered.
    static Tool* Create(std::shared_ptr<sdf::Element> element);
    // Adds the tool of a library file to the open station as
    // Manipulator::Build adds a robot.
    static Tool* Build(const std::string& name, const std::filesystem::path& library,
                       const vtl::rob::PoseTemplate<double>& pose);

    const std::vector<ToolFrame*>& getToolFrames() const { return toolFrames; }

private:
    explicit Tool(std::shared_ptr<sdf::Element> element);

    void releaseFrames();

    std::vector<ToolFrame*> toolFrames;
};

} // namespace vtl::layout
