/*
 * Bounds-checked element access, where a negative index wraps to a large unsigned value and
 * throws.
 */
#include "rob/Vector6.h"

#include <stdexcept>

namespace vtl::rob {

double Vector6::operator()(unsigned int i) const
{
    if (i >= values.size())
        throw std::out_of_range("Vector6 index out of range");
    return values[i];
}

} // namespace vtl::rob
