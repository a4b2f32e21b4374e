/*
 * Instantiates the float and double triangles that the header declares extern.
 */
#include "rob/Triangle.h"

namespace vtl::rob {

template struct TriangleTemplate<float>;
template struct TriangleTemplate<double>;

} // namespace vtl::rob
