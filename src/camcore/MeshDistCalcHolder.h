#pragma once

#include "DistTool/DistCalcMesh.h"
#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/TMesh.h"

#include <cstdint>
#include <memory>

namespace camcore {

// The machining mesh and a second mesh of a tool-path creator run, each
// with a point-to-mesh distance calculator that is built when first asked
// for and rebuilt only after the mesh was set again or its triangle count
// changed. Also carries the working OpenMesh mesh of the geodesic code.
class MeshDistCalcHolder
{
public:
    using Mesh = cadcam::TMesh<double>;
    using DistCalc = distcalc::G3dIDistCalcMesh<double>;

    MeshDistCalcHolder() = default;
    MeshDistCalcHolder(const MeshDistCalcHolder&) = delete;
    MeshDistCalcHolder& operator=(const MeshDistCalcHolder&) = delete;

    void SetMesh(std::shared_ptr<Mesh> mesh_);
    void SetSecondMesh(std::shared_ptr<Mesh> mesh_);

    // The calculator of the mesh, rebuilt first when needed; the reference is
    // to the holder's own member, which a later setter or rebuild replaces.
    // Throws std::logic_error when the mesh is not set.
    const std::shared_ptr<DistCalc>& GetDistCalc();
    const std::shared_ptr<DistCalc>& GetSecondDistCalc();

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> secondMesh;
    std::shared_ptr<Mesh> thirdMesh;

private:
    std::uint64_t secondTriangleCount = 0;
    std::uint64_t triangleCount = 0;

public:
    OpenMesh::TriMesh_ArrayKernelT<MyTraits> workingMesh;

private:
    std::shared_ptr<DistCalc> secondDistCalc;

public:
    std::shared_ptr<DistCalc> thirdDistCalc;

private:
    std::shared_ptr<DistCalc> distCalc;

    void RefreshDistCalc();
    void RefreshSecondDistCalc();
};

} // namespace camcore
