#pragma once

#include <stdexcept>

namespace vtl::geometry {

// A point that cannot be projected on a face's surface.
class ProjectionFail : public std::runtime_error
{
public:
    ProjectionFail() : std::runtime_error("Projection failed") {}
};

} // namespace vtl::geometry
