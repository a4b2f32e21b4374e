/*
 * Compares tools and converts them to and from text in the order robhold, tframe, tload.
 */
#include "rob/ToolData.h"

#include "rob/NumberText.h"

#include <istream>
#include <ostream>

namespace vtl::rob {

bool ToolData::operator==(const ToolData& other) const
{
    // tload takes no part: tools differing only in load compare equal.
    return robhold == other.robhold && tframe == other.tframe;
}

std::string ToolData::toString() const
{
    return std::string("{") + (robhold ? "true" : "false") + ", " + tframe.toString() + ", " + tload.toString() + "}";
}

std::ostream& operator<<(std::ostream& os, const ToolData& tool)
{
    // The flag stays set on the stream afterwards.
    os << std::boolalpha;
    text::write(os, tool.robhold);
    text::writeBlank(os);
    os << tool.tframe;
    text::writeBlank(os);
    return os << tool.tload;
}

std::istream& operator>>(std::istream& is, ToolData& tool)
{
    is >> std::boolalpha;
    // If robhold fails to read, both frame and load keep their values.
    if (text::read(is, tool.robhold))
        is >> tool.tframe >> tool.tload;
    return is;
}

} // namespace vtl::rob
