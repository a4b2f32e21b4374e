#pragma once

#include "cadcam/G3dPolyLine.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/TPCreator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace camcore {

// Creators whose machining geometry is the triangle meshes of the geometry
// set; they build cuts first and then tilt and check them.
class TPCreatorTriangleMeshBased : public TPCreator
{
public:
    using TPCreator::TPCreator;

    // These creators keep the tool axis as the cuts give it.
    void Tilt(TPCuts& cuts, ToolAxisControl& control) override;
    virtual void CreateCuts(TPCuts& cuts) = 0;
    virtual void FinishCuts(TPCuts& cuts);

    double GetMinHeight() const { return minHeight; }

protected:
    double minHeight = 0;
};

// The fixed parameters of the parallel-cuts strategy.
struct ParallelCutsParams
{
    double scanDropperSetting = 5.0; // the scan dropper's sampling step
    double stepover = 3.0;
    double angle1Deg = 0;
    double angle2Deg = 10.0;
    double cutAngleDeg = 0;
    double tolerance = 0.01;
    std::int32_t groupingMode = 0; // 3: grouping kind 1, 4: kind 2; 1 separates directions
    double groupingValue1 = 0;
    double groupingValue2 = 1.0;
    std::int32_t cornerType = 0;
    bool extraGroupingOption = false;
    bool extraFinishingOption = false;
    double stockToLeave = 0;
};

// The start corner of the grouping for a corner type: 0, 1, 2, 3 give 0,
// 1, 3, 2; others throw std::logic_error "Incorrect corner type!".
int MapCornerType(std::int32_t cornerType);

// Removes the cuts of fewer than two points, then the groups left empty.
void RemoveShortCuts(std::vector<std::vector<cadcam::G3dPolyLine<double>>>& groups);

// 3-axis parallel cuts dropped onto the meshes with the creator's tool,
// written into the tool path as one slice per cut group.
class TPCreatorParallelCutsTriangleBased : public TPCreatorTriangleMeshBased
{
public:
    TPCreatorParallelCutsTriangleBased(std::shared_ptr<cadcam::Tool> tool, std::shared_ptr<GeoSet> geoSet,
                                       std::shared_ptr<cadcam::ToolPath> toolPath);

    void create() override;
    // Throws std::logic_error "not rev tool" before anything is built.
    void CreateCuts(TPCuts& cuts) override;
    void FinishCuts(TPCuts& cuts) override;

    const ParallelCutsParams& GetParams() const { return parallelCutsParams; }
    // For callers that run the strategy with other than the fixed values.
    ParallelCutsParams& EditParams() { return parallelCutsParams; }
    double GetStartHeight() const { return startHeight; }
    double GetEndHeight() const { return endHeight; }

    std::vector<std::vector<cadcam::G3dPolyLine<double>>> BuildCuts(const MeshWithStockList& meshes);

private:
    void WriteToToolPath(const TPCuts& cuts);

    ParallelCutsParams parallelCutsParams;
    double startHeight = 0;
    double endHeight = 0;
};

} // namespace camcore
