/*
 * Sets one joint speed by a checked index, or clears all six at once.
 */
#include "rob/JointSpeed.h"

#include <stdexcept>

namespace vtl::rob {

void JointSpeed::setSpeed(int idx, double value)
{
    if (idx < 0 || idx >= 6)
        throw std::out_of_range("JointSpeed index out of range");
    values[static_cast<std::size_t>(idx)] = value;
}

void JointSpeed::setZero() { values.fill(0); }

} // namespace vtl::rob
