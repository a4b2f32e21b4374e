/*
 * Compares two matrices element by element with an absolute tolerance, stopping at the first
 * mismatch.
 */
#include "rob/Matrix6.h"

#include <cmath>

namespace vtl::rob {

bool Matrix6::operator==(const Matrix6& other) const
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::abs(values[i] - other.values[i]) > 1e-6)
            return false;
    }
    return true;
}

} // namespace vtl::rob
