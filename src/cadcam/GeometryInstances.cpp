// Instantiates the geometry templates for the scalar types the kernel uses,
// so that every member is compiled once here.
#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G3dBoundingBox.h"
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint2d.h"
#include "cadcam/TPoint3d.h"
#include "cadcam/TwoPointAxis.h"
#include "misc/ExtendedObject.h"

#include <cstdint>

namespace cadcam {

template class TPoint3d<double>;
template class TPoint3d<float>;
template class TPoint2d<double>;
template class G3dBoundingBox<double>;
template class G2dBoundingBox<double>;
template class TwoPointAxis<double>;
template class G3dLine<double>;
template class G3dPolyLine<double>;

} // namespace cadcam

template class misc::ExtendedObject<cadcam::G3dPolyLine<double>, std::uint64_t>;
