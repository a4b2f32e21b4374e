/*
 * Bounds-checked element access; a negative index converts to a huge unsigned one and throws too.
 */
#include "rob/Vector4.h"

#include <stdexcept>

namespace vtl::rob {

double Vector4::operator()(unsigned int i) const
{
    if (i >= values.size())
        throw std::out_of_range("Vector4 index out of range");
    return values[i];
}

} // namespace vtl::rob
