/*
 * Hands the caller's mesh by reference to the kernel's double-precision decimator.
 */
#include "DecimateClient.h"

#include "OpenMeshUtils/MeshDecimator.h"

void DecimateThroughClient(cadcam::TMesh<double>& mesh, double maxError)
{
    OpenMeshUtils::MeshDecimator::DecimateMesh<double>(mesh, maxError, true);
}
