/*
 * Instantiates the float and double segments once, for the header's extern declarations.
 */
#include "rob/Line.h"

namespace vtl::rob {

template struct LineTemplate<float>;
template struct LineTemplate<double>;

} // namespace vtl::rob
