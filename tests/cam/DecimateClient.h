#pragma once

#include "cadcam/TMesh.h"

// A library outside the CAM kernel that decimates through the kernel's
// exported function, as the scene and process libraries do.
void DecimateThroughClient(cadcam::TMesh<double>& mesh, double maxError);
