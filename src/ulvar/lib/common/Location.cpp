#include "ulvar/lib/common/Location.h"

#include <algorithm>

namespace ulvar {

Location::Location(const std::string* file, int position, int line, int column, int endLine,
                   int endColumn)
    : file(file), position(position), line(line), column(std::max(column, 1)), endLine(endLine),
      endColumn(std::max(endColumn, 1))
{
}

Location Location::span(const Location& first, const Location& last)
{
    Location result = first;
    result.endLine = last.endLine;
    result.endColumn = last.endColumn;
    return result;
}

} // namespace ulvar
