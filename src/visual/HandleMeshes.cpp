// The meshes of the drag handle and the UV indicator, in the handle's own
// units: a handle drawn at scale 1 is about 250 units long.
#include "visual/MeshManager.h"

#include "rob/Rotation.h"

#include <cmath>
#include <numbers>

namespace vtl::visual {

namespace {

using Pose = rob::PoseTemplate<float>;

constexpr int segments = 32;

Pose turned(float angle, const rob::Vec3Template<float>& axis, const rob::Posf& at = rob::Posf(0, 0, 0))
{
    return Pose(at, rob::OrientTemplate<float>(rob::RotationTemplate<float>(angle, axis)));
}

// Poses that carry the local +z onto +x, +y and +z.
Pose toX() { return turned(std::numbers::pi_v<float> / 2, {0, 1, 0}); }
Pose toY() { return turned(-std::numbers::pi_v<float> / 2, {1, 0, 0}); }

// A ring about +z: a tube of radius `tube` along a circle of radius `radius`.
Mesh torus(float radius, float tube)
{
    Mesh mesh;
    constexpr int around = 64, across = 12;
    for (int i = 0; i <= around; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / float(around);
        for (int j = 0; j <= across; ++j) {
            const float b = 2 * std::numbers::pi_v<float> * float(j) / float(across);
            const float nx = std::cos(b) * std::cos(a), ny = std::cos(b) * std::sin(a), nz = std::sin(b);
            mesh.addVertex(radius * std::cos(a) + tube * nx, radius * std::sin(a) + tube * ny, tube * nz);
            mesh.addNormal(nx, ny, nz);
        }
    }
    const std::uint32_t m = across + 1;
    for (std::uint32_t i = 0; i < around; ++i) {
        for (std::uint32_t j = 0; j < across; ++j) {
            const std::uint32_t k = i * m + j;
            for (std::uint32_t n : {k, k + m, k + m + 1, k, k + m + 1, k + 1})
                mesh.addIndex(n);
        }
    }
    return mesh;
}

// A flat disc about +z; its material draws both sides.
Mesh disc(float radius)
{
    Mesh mesh;
    mesh.addVertex(0, 0, 0);
    mesh.addNormal(0, 0, 1);
    for (int j = 0; j <= 64; ++j) {
        const float a = 2 * std::numbers::pi_v<float> * float(j) / 64.0f;
        mesh.addVertex(radius * std::cos(a), radius * std::sin(a), 0);
        mesh.addNormal(0, 0, 1);
    }
    for (std::uint32_t j = 0; j < 64; ++j)
        for (std::uint32_t i : {0u, j + 1, j + 2})
            mesh.addIndex(i);
    return mesh;
}

// An arrow along +z from the origin: a shaft and a head.
Mesh arrowMesh(float length, float shaftRadius, float headRadius, float headLength)
{
    Mesh mesh;
    const auto shaft = MeshManager::MakeCylinder("", shaftRadius, length - headLength, 1, 16);
    MeshManager::mergeMesh(mesh, *shaft, Pose());
    MeshManager::mergeMesh(mesh, *MeshManager::MakeCone("", headRadius, headLength, segments),
                           Pose(rob::Posf(0, 0, length - headLength)));
    return mesh;
}

} // namespace

void MeshManager::createHandleMeshes()
{
    const auto add = [this](const std::string& name, const Mesh& shape, const Pose& pose) {
        auto mesh = std::make_unique<Mesh>(name);
        mergeMesh(*mesh, shape, pose);
        loadToGpu(registerGlobal(std::move(mesh)));
    };
    const Mesh axisArrow = arrowMesh(245, 3, 10, 45);
    add("DragHandleX", axisArrow, toX());
    add("DragHandleY", axisArrow, toY());
    add("DragHandleZ", axisArrow, Pose());
    const Mesh ring = torus(150, 2.5f), mainRing = torus(150, 4.5f), assist = disc(145);
    const struct
    {
        const char* ring;
        const char* main;
        const char* assist;
        Pose pose;
    } rings[] = {{"DragHandleRoll", "RollHandleMain", "RollHandleAssist", toX()},
                 {"DragHandlePitch", "PitchHandleMain", "PitchHandleAssist", toY()},
                 {"DragHandleYaw", "YawHandleMain", "YawHandleAssist", Pose()}};
    for (const auto& r : rings) {
        add(r.ring, ring, r.pose);
        add(r.main, mainRing, r.pose);
        add(r.assist, assist, r.pose);
    }
    // The UV indicator: long arrows along U (x) and the normal (z), a short
    // one along V.
    auto indicator = std::make_unique<Mesh>("uv_indicator");
    mergeMesh(*indicator, arrowMesh(40, 1, 3, 10), toX());
    mergeMesh(*indicator, arrowMesh(20, 1, 3, 8), toY());
    mergeMesh(*indicator, arrowMesh(40, 1, 3, 10), Pose());
    loadToGpu(registerGlobal(std::move(indicator)));
}

} // namespace vtl::visual
