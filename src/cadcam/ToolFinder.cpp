#include "cadcam/ToolFinder.h"

#include "cadcam/Tool.h"

#include <array>
#include <stdexcept>

namespace cadcam {

namespace {

struct ToolCode
{
    std::int32_t toolType, category, flag;
};

// By visit position, from 1. Visits 15 and 42 have no code; tool type 8
// belongs to two visits.
constexpr std::array<ToolCode, 42> toolCodes = {{
    {48, 5, 1}, {47, 4, 1}, {45, 20, 0}, {23, 1, 1}, {31, 1, 1}, {29, 1, 1}, {28, 1, 1}, {27, 1, 1},
    {26, 1, 1}, {25, 1, 1}, {24, 1, 1}, {22, 1, 1}, {43, 3, 1}, {42, 3, 0}, {}, {40, 1, 0},
    {30, 0, 0}, {21, 0, 1}, {50, 0, 1}, {51, 0, 1}, {46, 0, 1}, {20, 0, 1}, {4, 0, 1}, {5, 0, 1},
    {17, 0, 1}, {2, 0, 1}, {11, 0, 1}, {14, 0, 1}, {6, 0, 1}, {15, 0, 1}, {18, 0, 1}, {13, 0, 1},
    {10, 0, 1}, {3, 0, 1}, {16, 0, 1}, {8, 0, 1}, {9, 0, 1}, {8, 0, 1}, {12, 0, 1}, {19, 0, 1},
    {7, 0, 1}, {},
}};

} // namespace

void ToolFinder::Report(int position)
{
    if (position == 15)
        throw std::logic_error("todo");
    if (position == 42)
        throw std::logic_error("Unable to visit abstract class");
    const ToolCode& code = toolCodes.at(static_cast<std::size_t>(position - 1));
    *toolType = code.toolType;
    *category = code.category;
    *flag = code.flag;
}

ToolTypeFinder::ToolTypeFinder() : finder(std::make_unique<ToolFinder>(&toolType, &category, &flag)) {}

ToolTypeFinder::ToolTypeFinder(const std::shared_ptr<Tool>& tool) : ToolTypeFinder()
{
    if (!tool)
        return;
    tool->AcceptVirtual(static_cast<ToolVisitor&>(*finder));
    hasTool = true;
}

ToolTypeFinder::ToolTypeFinder(const ToolTypeFinder& other) : ToolTypeFinder()
{
    *this = other;
}

ToolTypeFinder& ToolTypeFinder::operator=(const ToolTypeFinder& other)
{
    toolType = other.toolType;
    category = other.category;
    flag = other.flag;
    hasTool = other.hasTool;
    return *this;
}

ToolTypeFinder::~ToolTypeFinder() = default;

std::int32_t ToolTypeFinder::GetCategory() const
{
    if (!hasTool)
        throw std::logic_error("No tool provided yet.");
    return category;
}

bool IsCategoryZeroTool(const std::shared_ptr<Tool>& tool)
{
    return ToolTypeFinder(tool).GetCategory() == 0;
}

} // namespace cadcam
