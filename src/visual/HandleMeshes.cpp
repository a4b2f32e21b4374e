// The meshes of the drag handle and the UV indicator, in the handle's own
// units: a handle drawn at scale 1 is about 250 units long.
#include "visual/MeshManager.h"

#include "rob/Rotation.h"

namespace vtl::visual {

namespace {

using Pose = rob::PoseTemplate<float>;
using Axis = rob::DirTemplate<float>;

constexpr float halfPi = 1.5707964f, quarterPi = 0.78539819f, threeQuarterPi = 2.3561945f;

// Turns by angle about axis and places the result at `at`. The position is not turned with it, so
// callers give it directly in the handle's frame.
Pose rot(float angle, const Axis& axis, const rob::Posf& at = rob::Posf(0, 0, 0))
{
    return Pose(at, rob::OrientTemplate<float>(rob::RotationTemplate<float>(angle, axis)));
}

// b first, then a.
Pose rot(float a, const Axis& aAxis, float b, const Axis& bAxis) { return rot(a, aAxis) * rot(b, bAxis); }

} // namespace

// The parts come first because createDragHandle looks them up by name and dereferences the shaft
// and the head at once. The sector, full and half rings share the radii 150 and 3, so they lie on
// the same circle.
void MeshManager::createDragHandleMesh()
{
    createCylinderComponent("HandleShaft", 3, 200, 1, 16);
    createConeComponent("HandleHead", 10, 45);
    createTorusSectorComponent("torus_sector", halfPi, 150, 3, 32, 16);
    createTorusSectorComponent("torus_full", 6.2831855f, 150, 3, 32, 16);
    createTorusSectorComponent("torus_half", 3.1415927f, 150, 3, 32, 16);
    createDragHandle();
}

void MeshManager::createDragHandle()
{
    const Mesh& shaft = *getGlobalMesh("HandleShaft");
    const Mesh& head = *getGlobalMesh("HandleHead");
    // Merges the posed parts, in list order, into one new mesh and registers it under the given
    // name. If that name is taken, addGlobalMesh keeps the earlier record and the new mesh is
    // dropped.
    const auto add = [this](const std::string& name, std::initializer_list<std::pair<const Mesh*, Pose>> parts) {
        auto mesh = std::make_unique<Mesh>(name);
        for (const auto& [part, pose] : parts)
            mergeMesh(*mesh, *part, pose);
        addGlobalMesh(std::move(mesh));
    };
    const Axis x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The parts point along +z. A quarter turn about y takes +z to +x, and one about -x takes +z
    // to +y. The head sits at 200, the shaft's length, so its tip is at 200 + 45 = 245.
    add("DragHandleX", {{&shaft, rot(halfPi, y)}, {&head, rot(halfPi, y, rob::Posf(200, 0, 0))}});
    add("DragHandleY", {{&shaft, rot(halfPi, Axis(-1, 0, 0))}, {&head, rot(halfPi, Axis(-1, 0, 0), rob::Posf(0, 200, 0))}});
    add("DragHandleZ", {{&shaft, Pose()}, {&head, Pose(rob::Posf(0, 0, 200))}});
    const Mesh* sector = getGlobalMesh("torus_sector");
    const Mesh* full = getGlobalMesh("torus_full");
    const Mesh* half = getGlobalMesh("torus_half");
    // The sector runs from +x to +y. Turned by -90 degrees about y it runs from +z to +y, turned
    // by 90 degrees about x from +x to +z. Each sector thus spans the quarter between two positive
    // axes.
    add("DragHandleRoll", {{sector, rot(-halfPi, y)}});
    add("DragHandlePitch", {{sector, rot(halfPi, x)}});
    add("DragHandleYaw", {{sector, Pose()}});
    add("RollHandleFull", {{full, rot(-halfPi, y)}});
    add("PitchHandleFull", {{full, rot(halfPi, x)}});
    add("YawHandleFull", {{full, Pose()}});
    // The half ring is first laid into its plane, then turned within it, so the order of the two
    // rotations matters. The middle of each main half ends on the diagonal between two positive
    // axes: for yaw, +y turned by -45 degrees lies between +x and +y. The assists are turned 180
    // degrees further and complete the circle.
    add("RollHandleMain", {{half, rot(quarterPi, x, -halfPi, y)}});
    add("PitchHandleMain", {{half, rot(quarterPi, y, halfPi, x)}});
    add("YawHandleMain", {{half, rot(-quarterPi, z)}});
    add("RollHandleAssist", {{half, rot(-threeQuarterPi, x, -halfPi, y)}});
    add("PitchHandleAssist", {{half, rot(-threeQuarterPi, y, halfPi, x)}});
    add("YawHandleAssist", {{half, rot(threeQuarterPi, z)}});
}

// Arrows along U (x) and V (y), each with its letter beyond the head.
void MeshManager::createUVIndicator()
{
    constexpr float length = 15, radius = 0.2f;
    const Mesh* shaft = createCylinderComponent("shaft", radius, length, 1, 16);
    // The head is 3.75 long and starts at 15, so its tip is at 18.75 and the letters placed at 20
    // stand clear of it.
    const Mesh* head = createConeComponent("head", 3 * radius, length / 4);
    const auto u = CreateTextMesh("U", 3);
    const auto v = CreateTextMesh("V", 3);
    const Axis x(1, 0, 0), y(0, 1, 0);
    auto indicator = std::make_unique<Mesh>("uv_indicator");
    mergeMesh(*indicator, *shaft, rot(halfPi, y));
    mergeMesh(*indicator, *head, rot(halfPi, y, rob::Posf(length, 0, 0)));
    mergeMesh(*indicator, *u, Pose(rob::Posf(20, 0, 0)));
    mergeMesh(*indicator, *shaft, rot(-halfPi, x));
    mergeMesh(*indicator, *head, rot(-halfPi, x, rob::Posf(0, length, 0)));
    mergeMesh(*indicator, *v, Pose(rob::Posf(-2, 20, 0)));
    addGlobalMesh(std::move(indicator));
}

} // namespace vtl::visual
