/*
 * Fetches the algorithm table from its module, using this function's own address to tell which
 * library the module lies beside.
 */
#include "geometry/ModelingAlgorithms.h"

#include "common/ModuleBeside.h"

namespace vtl::geometry {

const ModelingAlgorithms& GetModelingAlgorithms()
{
    return common::ModuleTableBeside<ModelingAlgorithms>(
        reinterpret_cast<const void*>(&GetModelingAlgorithms), "libvtlgeom_algo.so", "vtlgeom_algo_functions",
        "The offset, fillet and chamfer algorithms cannot be loaded");
}

} // namespace vtl::geometry
