#pragma once

#include <stdexcept>
#include <string>

namespace vtl::geometry {

// A CAD file that cannot be imported. what() is the same for every file type;
// `detail` says what went wrong (for a file that cannot be read: its path).
class CADReadError : public std::runtime_error
{
public:
    explicit CADReadError(const std::string& detail) : std::runtime_error("STEP read error"), detail(detail) {}

    std::string detail;
};

} // namespace vtl::geometry
