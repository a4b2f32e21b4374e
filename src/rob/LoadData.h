#pragma once

#include "rob/Orient.h"
#include "rob/Pos.h"

#include <array>
#include <iosfwd>
#include <string>

namespace vtl::rob {

// A payload: mass, centre of gravity, principal inertia axes and the moments
// of inertia about them (x, y, z).
struct LoadData {
    double mass{1.0};
    PosTemplate<double> cog;
    OrientTemplate<double> inertiaAxes;
    std::array<double, 3> inertia{0, 0, 0};

    LoadData() = default;

    std::string toString() const;
};

std::ostream& operator<<(std::ostream& os, const LoadData& load);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, LoadData& load);

} // namespace vtl::rob
