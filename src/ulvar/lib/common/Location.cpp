/*
 * Builds a range covering two source locations, keeping the first one's start.
 */
#include "ulvar/lib/common/Location.h"

namespace ulvar {

Location Location::span(const Location& first, const Location& last)
{
    Location result = first;
    result.endLine = last.endLine;
    result.endColumn = last.endColumn;
    return result;
}

} // namespace ulvar
