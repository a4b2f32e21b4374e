#pragma once

#include "camcore/CollOperation3ax.h"
#include "camcore/CreatorGeometryUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cadcam {
class RevolvedTool;
class Tool;
}

namespace camcore {

// Entry accessors of a geometry set of meshes with stock: the first stock
// value is the entry's horizontal offset, the second its vertical one.
// Throw std::logic_error "Mesh index out of range".
const std::shared_ptr<Mesh>& GetEntryMesh(const MeshWithStockList& set, std::size_t i);
double GetHorizontalOffset(const MeshWithStockList& set, std::size_t i);
double GetVerticalOffset(const MeshWithStockList& set, std::size_t i);
// -1e308 for an empty set.
double GetMaxHorizontalOffset(const MeshWithStockList& set);

} // namespace camcore

namespace cc {

// One mesh of a geometry set, moved to its box's minimum corner and wrapped
// for the collision grid, with the collision operation that drops a tool
// onto it (made on first use).
class CollisionCheckableMesh
{
public:
    // Throws std::runtime_error "todo..." for kind 2.
    CollisionCheckableMesh(const cadcam::TMesh<double>& mesh, CollMeshList meshArray,
                           std::shared_ptr<cadcam::Tool> tool, double tolerance, double horizontalOffset,
                           double verticalOffset, int kind, bool flag1, double value1, bool flag2, double value2,
                           std::shared_ptr<CollOptMesh3ax::TrianglesVectorProxy> proxy);

    std::shared_ptr<CollOperationIf>& GetCollOperation();

    double tolerance;
    double horizontalOffset;
    double verticalOffset;
    cadcam::TPoint3d<double> origin;
    CollMeshList meshArray;
    std::shared_ptr<CollCheckToolParts> toolParts;
    std::shared_ptr<cadcam::Tool> tool;
    std::shared_ptr<CollOptMesh3ax::TrianglesVectorProxy> proxy;
    std::shared_ptr<CollOperationIf> operation;
};

} // namespace cc

namespace confspace {

// The answer of a drop, in the frame of the geometry set.
struct DropResult
{
    cadcam::TPoint3d<double> witness;
    std::uint8_t meshIndex = 255; // 255: none
    double height = -1e10;
    bool noContact = true;
};

// Drops a tool along -z onto every mesh of a geometry set and keeps the
// highest contact. Used by one thread at a time.
class ToolDroppingMachine final
{
public:
    // Throws std::logic_error "Can`t create toolDropping machine for empty
    // CollisionChecableMesh".
    explicit ToolDroppingMachine(const std::vector<std::shared_ptr<cc::CollisionCheckableMesh>>& meshes);

    virtual DropResult Drop(double x, double y, bool useSecondList);

private:
    std::vector<std::shared_ptr<cc::CollOpToolParams>> firstList;
    std::vector<std::shared_ptr<cc::CollOpToolParams>> secondList;
    std::vector<std::shared_ptr<cc::CollisionCheckableMesh>> meshes;
};

using MachineList = std::vector<std::shared_ptr<ToolDroppingMachine>>;

// What a parallel-cuts run drops onto: the geometry set, the tool, the drop
// tolerance and the machines, built on first request.
class DropGeometry
{
public:
    DropGeometry(camcore::MeshWithStockList set, std::shared_ptr<cadcam::RevolvedTool> tool, double tolerance);

    const camcore::MeshWithStockList& GetGeoSet() const { return set; }
    const MachineList& GetToolDroppingMachines();

private:
    camcore::MeshWithStockList set;
    std::shared_ptr<cadcam::RevolvedTool> tool;
    MachineList machines;
    double tolerance;
    bool flag = false;
    double value = 0;
};
using NetProxy = DropGeometry;

// One machine per thread slot (max(processors, OpenMP's thread limit)), all
// sharing the moved mesh copies and their grids. Sets of more than 255
// meshes are refused: the mesh index of a drop is 8 bits wide and 255 means
// "none".
MachineList CreateToolDroppingMachines(const camcore::MeshWithStockList& set, std::shared_ptr<cadcam::Tool> tool,
                                       double tolerance, bool flag, double value);

} // namespace confspace
