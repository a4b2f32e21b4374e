/*
 * Instantiates the three octree templates for 64-bit unsigned values, declared extern in Octree.h.
 */
#include "cadcam/Octree.h"

namespace cadcam {

template class SimpleOctree<std::uint64_t>;
template class Point3dOctree<double, std::uint64_t>;
template class Line3dOctree<double, std::uint64_t>;

} // namespace cadcam
