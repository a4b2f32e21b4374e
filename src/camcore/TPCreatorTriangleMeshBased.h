#pragma once

#include "camcore/TPCreator.h"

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

// 3-axis parallel cuts dropped onto the meshes with the creator's tool.
class TPCreatorParallelCutsTriangleBased : public TPCreatorTriangleMeshBased
{
public:
    using TPCreatorTriangleMeshBased::TPCreatorTriangleMeshBased;

    // Not available yet: both throw std::logic_error "todo".
    void create() override;
    void CreateCuts(TPCuts& cuts) override;
    void FinishCuts(TPCuts& cuts) override;
};

} // namespace camcore
