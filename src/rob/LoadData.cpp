/*
 * Writes and reads a payload as one flat run of numbers: mass, centre of gravity, inertia axes,
 * then the three moments.
 */
#include "rob/LoadData.h"

#include "rob/NumberText.h"

#include <istream>
#include <ostream>

namespace vtl::rob {

std::string LoadData::toString() const
{
    return "{" + text::general(mass) + ", " + cog.toString() + ", " + inertiaAxes.toString() + ", "
        + text::general(inertia[0]) + ", " + text::general(inertia[1]) + ", " + text::general(inertia[2]) + "}";
}

std::ostream& operator<<(std::ostream& os, const LoadData& load)
{
    text::write(os, load.mass);
    text::writeBlank(os);
    os << load.cog;
    text::writeBlank(os);
    os << load.inertiaAxes;
    // The blank goes before each moment, so the output does not end with one.
    for (double value : load.inertia) {
        text::writeBlank(os);
        text::write(os, value);
    }
    return os;
}

std::istream& operator>>(std::istream& is, LoadData& load)
{
    // A failed mass short-circuits the condition, so nothing after it is read.
    if (!text::read(is, load.mass) || !(is >> load.cog >> load.inertiaAxes))
        return is;
    for (double& value : load.inertia) {
        if (!text::read(is, value))
            return is;
    }
    return is;
}

} // namespace vtl::rob
