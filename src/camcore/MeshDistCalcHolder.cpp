/*
 * Caches a distance calculator for each of two meshes together with the triangle count it belongs
 * to. The setters drop the calculator, and the getters pass through Refresh, which builds one when
 * it is absent or the count has moved. After an edit that keeps the number of triangles, the mesh
 * must be set again to get a new calculator.
 */
#include "camcore/MeshDistCalcHolder.h"

#include "DistTool/DistToolMeshPoint.h"

#include <stdexcept>

namespace camcore {

namespace {

// The calculator is replaced only after a successful build, so a failing
// build leaves the old one and its count in place.
void Refresh(const std::shared_ptr<MeshDistCalcHolder::Mesh>& mesh,
             std::shared_ptr<MeshDistCalcHolder::DistCalc>& calculator, std::uint64_t& count)
{
    if (!mesh)
        throw std::logic_error("The mesh of the distance calculator is not set.");
    // The setters already store the new mesh's count, so it is the null calculator that forces the
    // first build.
    if (calculator && mesh->GetTriangleCount() == count)
        return;
    auto fresh = disttool::MakeDistCalcMesh(mesh.get(), false, 100, 100, true);
    calculator = std::move(fresh);
    count = mesh->GetTriangleCount();
}

// Counting a null mesh as zero lets the setters be used to clear a mesh.
std::uint64_t CountOf(const std::shared_ptr<MeshDistCalcHolder::Mesh>& mesh)
{
    return mesh ? mesh->GetTriangleCount() : 0;
}

} // namespace

void MeshDistCalcHolder::SetMesh(std::shared_ptr<Mesh> mesh_)
{
    mesh = std::move(mesh_);
    // Needed because a new mesh with the same number of triangles would pass the count test and
    // keep the old calculator.
    distCalc.reset();
    triangleCount = CountOf(mesh);
}

void MeshDistCalcHolder::SetSecondMesh(std::shared_ptr<Mesh> mesh_)
{
    secondMesh = std::move(mesh_);
    secondDistCalc.reset();
    secondTriangleCount = CountOf(secondMesh);
}

void MeshDistCalcHolder::RefreshDistCalc()
{
    Refresh(mesh, distCalc, triangleCount);
}

void MeshDistCalcHolder::RefreshSecondDistCalc()
{
    Refresh(secondMesh, secondDistCalc, secondTriangleCount);
}

const std::shared_ptr<MeshDistCalcHolder::DistCalc>& MeshDistCalcHolder::GetDistCalc()
{
    RefreshDistCalc();
    return distCalc;
}

const std::shared_ptr<MeshDistCalcHolder::DistCalc>& MeshDistCalcHolder::GetSecondDistCalc()
{
    RefreshSecondDistCalc();
    return secondDistCalc;
}

} // namespace camcore
