#pragma once

#include "camcore/ContourConversion.h"

#include <list>

namespace camcore {

// The cuts of a creator run as tool-path contours, one entry per pass.
struct TPCuts
{
    std::list<ContourPass> passes;
};

} // namespace camcore
