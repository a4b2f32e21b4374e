/*
 * Builds concrete creators and returns them through the base type, so callers depend on TPCreator
 * alone. Each method passes on its arguments without checking them; the creators that validate
 * their input do so in create().
 */
#include "camcore/TPCreatorFactory.h"

#include "camcore/TPCreatorLayeredAdditive.h"
#include "camcore/TPCreatorOffsetBased.h"
#include "camcore/TPCreatorPlaneLayer.h"
#include "camcore/TPCreatorTriangleMeshBased.h"

namespace camcore {

// The shared pointers arrive by value and are moved on, so a caller that still needs its own
// reference passes a copy. A caller must see the full TPCreator class to destroy the result, since
// the factory header only declares it.
std::unique_ptr<TPCreator> TPCreatorFactory::CreateOffsetBased(const OffsetBasedParams& params,
                                                               std::shared_ptr<GeoSet> geoSet,
                                                               std::shared_ptr<cadcam::ToolPath> toolPath)
{
    return std::make_unique<TPCreatorOffsetBased>(params, std::move(geoSet), std::move(toolPath));
}

std::unique_ptr<TPCreator> TPCreatorFactory::CreateLayeredAdditive(const LayeredAdditiveParams& params,
                                                                   std::shared_ptr<GeoSet> geoSet,
                                                                   std::shared_ptr<cadcam::ToolPath> toolPath)
{
    return std::make_unique<TPCreatorLayeredAdditive>(params, std::move(geoSet), std::move(toolPath));
}

// Takes the same parameter record as CreateLayeredAdditive but makes another creator, so a mix-up
// of the two calls compiles.
std::unique_ptr<TPCreator> TPCreatorFactory::CreatePlaneLayer(const LayeredAdditiveParams& params,
                                                              std::shared_ptr<GeoSet> geoSet,
                                                              std::shared_ptr<cadcam::ToolPath> toolPath)
{
    return std::make_unique<TPCreatorPlaneLayer>(params, std::move(geoSet), std::move(toolPath));
}

std::unique_ptr<TPCreator> TPCreatorFactory::CreateParallelCutsTriangleBased(
    std::shared_ptr<cadcam::Tool> tool, std::shared_ptr<GeoSet> geoSet, std::shared_ptr<cadcam::ToolPath> toolPath)
{
    return std::make_unique<TPCreatorParallelCutsTriangleBased>(std::move(tool), std::move(geoSet),
                                                                std::move(toolPath));
}

} // namespace camcore
