/*
 * Finds how high a tool comes to rest over a set of meshes at a given XY position. Each mesh is
 * copied so that its box minimum lies at the origin and is queried in that local frame; the
 * machine then compares the contact heights in the common frame and keeps the highest. The moved
 * copies and their triangle proxies are shared between the machines of all thread slots. The
 * collision operations are not: each machine creates its own on first use and without a lock, so a
 * machine must stay with one thread at a time.
 */
#include "camcore/ToolDropping.h"

#include "cadcam/TMesh.h"
#include "cadcam/Tool.h"
#include "misc/RunTime.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace camcore {

namespace {

const MeshWithStock& DropEntry(const MeshWithStockList& set, std::size_t i)
{
    // The index is unsigned, so this one test covers everything, including index 0 of an empty
    // set.
    if (i >= set.size())
        throw std::logic_error("Mesh index out of range");
    return set[i];
}

} // namespace

const std::shared_ptr<Mesh>& GetEntryMesh(const MeshWithStockList& set, std::size_t i)
{
    return DropEntry(set, i).mesh;
}

double GetHorizontalOffset(const MeshWithStockList& set, std::size_t i)
{
    return DropEntry(set, i).stock1;
}

double GetVerticalOffset(const MeshWithStockList& set, std::size_t i)
{
    return DropEntry(set, i).stock2;
}

double GetMaxHorizontalOffset(const MeshWithStockList& set)
{
    // Starting from the lowest value instead of 0 keeps sets with only negative offsets right:
    // -0.3 and -0.1 give -0.1.
    double result = LowestValue;
    for (const MeshWithStock& entry : set)
        result = std::max(result, entry.stock1);
    return result;
}

} // namespace camcore

namespace cc {


// The mesh passed here is the unmoved original, and only its box is read. The mesh array and the
// proxy must already hold the copy shifted by that box's minimum, because Drop subtracts origin
// from the query and adds it back to the answer.
CollisionCheckableMesh::CollisionCheckableMesh(const cadcam::TMesh<double>& mesh, CollMeshList meshArray,
                                               std::shared_ptr<cadcam::Tool> tool, double tolerance,
                                               double horizontalOffset, double verticalOffset, int kind,
                                               bool flag1, double value1, bool flag2, double value2,
                                               std::shared_ptr<CollOptMesh3ax::TrianglesVectorProxy> proxy)
    : tolerance(tolerance)
    , horizontalOffset(horizontalOffset)
    , verticalOffset(verticalOffset)
    , origin(mesh.GetBoundingBox().GetMin())
    , meshArray(std::move(meshArray))
    , tool(std::move(tool))
    , proxy(std::move(proxy))
{
    const double diagonal = mesh.GetBoundingBox().GetDiagonal();
    toolParts = std::make_shared<CollCheckToolParts>(flag2, std::pair(value2, value2), flag1,
                                                     std::pair(value1, value1), kind == 2 || flag1 || flag2,
                                                     std::pair(0.0, 0.0), true, true, diagonal, true, 0.0);
    if (kind == 2)
        throw std::runtime_error("todo...");
}

std::shared_ptr<CollOperationIf>& CollisionCheckableMesh::GetCollOperation()
{
    // The first drop onto a mesh pays for building the grid; later ones reuse the operation. The
    // member is assigned only after SetTool has returned, so an exception leaves it null and the
    // next call starts afresh.
    if (!operation) {
        const CollOptMesh3ax grid(proxy, toolParts->checkHolder || toolParts->checkArbor);
        auto created = std::make_shared<CollOperation3ax>(*toolParts, tolerance, grid);
        created->SetTool(tool, CollOpToolParams{}, false);
        operation = std::move(created);
    }
    return operation;
}

} // namespace cc

namespace confspace {


ToolDroppingMachine::ToolDroppingMachine(const std::vector<std::shared_ptr<cc::CollisionCheckableMesh>>& meshes)
    : meshes(meshes)
{
    if (meshes.empty())
        throw std::logic_error("Can`t create toolDropping machine for empty CollisionChecableMesh");
    for (const auto& mesh : meshes) {
        // Both lists run parallel to meshes, so entry i belongs to mesh i. They differ only in the
        // first parameter: 0 here, the mesh's own tolerance in the second list.
        firstList.push_back(
            std::make_shared<cc::CollOpToolParams>(cc::CollOpToolParams{0, mesh->horizontalOffset, mesh->verticalOffset}));
        secondList.push_back(std::make_shared<cc::CollOpToolParams>(
            cc::CollOpToolParams{mesh->tolerance, mesh->horizontalOffset, mesh->verticalOffset}));
    }
}

DropResult ToolDroppingMachine::Drop(double x, double y, bool useSecondList)
{
    if (meshes.empty())
        throw std::logic_error("Collision checkable meshes is empty");
    const auto& params = useSecondList ? secondList : firstList;
    if (params.empty())
        throw std::logic_error("Collision xFormParams is empty");
    // This origin always belongs to the mesh that result came from; the two have to change
    // together, or the height and the witness point would be moved back by the wrong offset.
    cadcam::Point3d machineOrigin = meshes[0]->origin;
    cc::Drop2dResult result;
    meshes[0]->GetCollOperation()->Drop2d(result, {x - machineOrigin.GetX(), y - machineOrigin.GetY()}, *params[0]);
    std::size_t best = 0;
    for (std::size_t i = 1; i < meshes.size(); ++i) {
        const cadcam::Point3d& origin = meshes[i]->origin;
        cc::Drop2dResult current;
        meshes[i]->GetCollOperation()->Drop2d(current, {x - origin.GetX(), y - origin.GetY()}, *params[i]);
        if (current.noContact)
            continue;
        // Local heights cannot be compared directly. With origins at z 2 and 4 and local heights 5
        // and 4, the totals are 7 and 8, so the second mesh wins despite its lower local height.
        // The 1e-12 margin lets the earlier mesh keep a tie.
        if (result.noContact ||
            current.height + origin.GetZ() > result.height + machineOrigin.GetZ() + 1e-12) {
            result = current;
            machineOrigin = origin;
            best = i;
        }
    }
    DropResult out;
    // Without any contact the defaults go out unchanged: mesh index 255, height -1e10 and
    // noContact true.
    if (result.noContact)
        return out;
    out.witness = result.contact + machineOrigin;
    // The narrowing loses nothing for machines from CreateToolDroppingMachines: at most 255 meshes
    // means a largest index of 254, which stays clear of the "none" value.
    out.meshIndex = static_cast<std::uint8_t>(best);
    out.height = result.height + machineOrigin.GetZ();
    out.noContact = false;
    return out;
}

namespace {

// A copy of the mesh moved by -origin, with its box moved alike.
cc::CollMeshList OriginAttachedCopy(const cadcam::TMesh<double>& mesh, const cadcam::Point3d& origin)
{
    auto copy = std::make_shared<cadcam::TMesh<double>>(mesh);
    // Points already at the origin are not touched when the shift is negligible.
    if (origin.GetLength() > 1e-12)
        for (auto it = copy->PointsBegin(); it != copy->PointsEnd(); ++it)
            *it -= origin;
    cadcam::G3dBoundingBox<double> box = mesh.GetBoundingBox();
    // A box that was never initialized has no corners to shift and is handed on as it is.
    if (box.IsInitialized())
        box = cadcam::G3dBoundingBox<double>::FromPoints(box.GetMin() - origin, box.GetMax() - origin);
    copy->SetBoundingBox(box);
    return std::make_shared<std::vector<std::shared_ptr<cadcam::TMesh<double>>>>(1, copy);
}

} // namespace

MachineList CreateToolDroppingMachines(const camcore::MeshWithStockList& set, std::shared_ptr<cadcam::Tool> tool,
                                       double tolerance, bool flag, double value)
{
    if (set.size() > 255)
        throw std::logic_error("A geometry set of " + std::to_string(set.size()) +
                               " meshes cannot be dropped onto: at most 255 are supported");
    std::vector<cc::CollMeshList> meshArrays;
    std::vector<std::shared_ptr<cc::CollOptMesh3ax::TrianglesVectorProxy>> proxies;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const auto& mesh = camcore::GetEntryMesh(set, i);
        meshArrays.push_back(OriginAttachedCopy(*mesh, mesh->GetBoundingBox().GetMin()));
        proxies.push_back(std::make_shared<cc::CollOptMesh3ax::TrianglesVectorProxy>(meshArrays.back()));
    }
    const int slots = misc::GetThreadSlotCount(true);
    MachineList machines;
    for (int p = 0; p < slots; ++p) {
        // Every slot gets its own wrappers because each one holds a lazily made operation; only
        // the heavy data, the moved meshes and proxies, is shared. An empty set ends in the
        // exception of the machine's constructor.
        std::vector<std::shared_ptr<cc::CollisionCheckableMesh>> meshes;
        for (std::size_t k = 0; k < set.size(); ++k)
            meshes.push_back(std::make_shared<cc::CollisionCheckableMesh>(
                *set[k].mesh, meshArrays[k], tool, tolerance, set[k].stock1, set[k].stock2, 1, flag, value, flag,
                value, proxies[k]));
        machines.push_back(std::make_shared<ToolDroppingMachine>(meshes));
    }
    return machines;
}

DropGeometry::DropGeometry(camcore::MeshWithStockList set, std::shared_ptr<cadcam::RevolvedTool> tool,
                           double tolerance)
    : set(std::move(set)), tool(std::move(tool)), tolerance(tolerance)
{
}

const MachineList& DropGeometry::GetToolDroppingMachines()
{
    // An empty list stands for "not built yet". Neither the test nor the assignment is guarded, so
    // the first call has to come before threads share this object.
    if (machines.empty())
        machines = CreateToolDroppingMachines(set, tool, tolerance, flag, value);
    return machines;
}

} // namespace confspace
