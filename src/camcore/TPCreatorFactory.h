#pragma once

#include "camcore/LayeredAdditiveParams.h"
#include "camcore/OffsetBasedParams.h"

#include <memory>

namespace cadcam {
class Tool;
class ToolPath;
} // namespace cadcam

namespace camcore {

struct GeoSet;
class TPCreator;

// Makes the creator of each kind. The caller owns the creator; it keeps its
// own references to the geometry set and the tool path, and copies the
// parameter records.
class TPCreatorFactory
{
public:
    static std::unique_ptr<TPCreator> CreateOffsetBased(const OffsetBasedParams& params,
                                                        std::shared_ptr<GeoSet> geoSet,
                                                        std::shared_ptr<cadcam::ToolPath> toolPath);
    static std::unique_ptr<TPCreator> CreateLayeredAdditive(const LayeredAdditiveParams& params,
                                                            std::shared_ptr<GeoSet> geoSet,
                                                            std::shared_ptr<cadcam::ToolPath> toolPath);
    static std::unique_ptr<TPCreator> CreatePlaneLayer(const LayeredAdditiveParams& params,
                                                       std::shared_ptr<GeoSet> geoSet,
                                                       std::shared_ptr<cadcam::ToolPath> toolPath);
    // The only creator that is given a tool.
    static std::unique_ptr<TPCreator> CreateParallelCutsTriangleBased(std::shared_ptr<cadcam::Tool> tool,
                                                                      std::shared_ptr<GeoSet> geoSet,
                                                                      std::shared_ptr<cadcam::ToolPath> toolPath);
};

} // namespace camcore
