#pragma once

#include "cadcam/ToolVisitor.h"

#include <cstdint>
#include <memory>

namespace cadcam {

class Tool;

// Writes the numeric tool type, category and flag of the visited tool into
// three integers it does not own.
class ToolFinder : public ToolVisitor
{
public:
    ToolFinder(std::int32_t* toolType_, std::int32_t* category_, std::int32_t* flag_)
        : toolType(toolType_), category(category_), flag(flag_)
    {
    }

#define KORVELLE_TOOL_VISIT(N) void Visit(const ToolOfVisit<N>&) override { Report(N); }
    KORVELLE_FOR_EACH_TOOL_VISIT(KORVELLE_TOOL_VISIT)
#undef KORVELLE_TOOL_VISIT

private:
    // Throws std::logic_error "todo" for visit 15 and "Unable to visit
    // abstract class" for a plain revolved or typed revolved tool (visit 42).
    void Report(int position);

    std::int32_t* toolType;
    std::int32_t* category;
    std::int32_t* flag;
};

// The finder's answer for one tool.
class ToolTypeFinder
{
public:
    // Nothing found yet: GetCategory throws.
    ToolTypeFinder();
    // Lets the tool accept the finder; the finder's exceptions leave here. An
    // empty pointer counts as no tool.
    explicit ToolTypeFinder(const std::shared_ptr<Tool>& tool);
    // A copy holds a finder of its own, bound to its own integers.
    ToolTypeFinder(const ToolTypeFinder& other);
    ToolTypeFinder& operator=(const ToolTypeFinder& other);
    ~ToolTypeFinder();

    // Throws std::logic_error "No tool provided yet." without a tool.
    std::int32_t GetCategory() const;
    std::int32_t GetToolType() const { return toolType; }
    std::int32_t GetFlag() const { return flag; }
    bool HasTool() const { return hasTool; }

private:
    std::int32_t toolType = 0;
    std::int32_t category = 0;
    std::int32_t flag = 0;
    bool hasTool = false;
    std::unique_ptr<ToolFinder> finder;
};

// Whether the tool's category is 0 (ball and similar mills, whose offset is
// half their diameter).
bool IsCategoryZeroTool(const std::shared_ptr<Tool>& tool);

} // namespace cadcam
