/*
 * Generates sphere, cylinder, cone and torus meshes and assembles the arrows and handles from
 * them. The Make functions compute vertices, normals and indices and hand back a mesh the caller
 * owns; the component functions pass it to registerGlobal and return the record. Composite shapes
 * borrow those records, copy them through mergeMesh with a pose for each part and end in
 * addGlobalMesh. Cones are built as solids and meshed by the kernel, while the line frame goes
 * straight to OGRE's own mesh manager.
 */
#include "visual/MeshManager.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRep_Tool.hxx>
#include <GeomLib.hxx>
#include <Poly_Connect.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtl::visual {

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

// The triangles of a grid of (rows + 1) × (columns + 1) vertices, two per
// vertex of every row but the last, in the order the vertices were added.
void addGridTriangles(Mesh& mesh, std::uint32_t first, int rows, int columns)
{
    const std::uint32_t m = std::uint32_t(columns);
    for (std::uint32_t k = first; k < first + std::uint32_t(rows) * (m + 1); ++k) {
        // One triangle leans to the previous column, the other to the next. With 16 columns,
        // vertex 0 gives (17, 0, 16) and (17, 1, 0). At the first and last column these reach
        // across the seam, so the two columns must lie on the same points: the extra triangles
        // then have no area. Seen from outside, the order is counter-clockwise for the grids built
        // here.
        for (std::uint32_t i : {k + m + 1, k, k + m})
            mesh.addIndex(i);
        for (std::uint32_t i : {k + m + 1, k + 1, k})
            mesh.addIndex(i);
    }
}

std::array<float, 3> unit(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector, as from a radius of 0, stays zero instead of being divided by its length into
    // NaN.
    return length > 0 ? std::array<float, 3>{x / length, y / length, z / length} : std::array<float, 3>{0, 0, 0};
}

// The disc gets its own rim vertices, although the cylinder's side has some at the same points,
// because its normals point along z and the side's point outwards. The first rim point is repeated
// at the end, so the fan closes without wrapping an index.
void addCap(Mesh& mesh, float radius, float z, int segments, float normalZ)
{
    const float step = twoPi / float(segments);
    for (int j = 0; j <= segments; ++j) {
        mesh.addVertex(radius * std::sin(float(j) * step), radius * std::cos(float(j) * step), z);
        mesh.addNormal(0, 0, normalZ);
    }
    mesh.addVertex(0, 0, z);
    mesh.addNormal(0, 0, normalZ);
    // The centre is added last, so the rim lies just before it, from c0 - d - 1 to c0 - 1. After a
    // side of 34 vertices with 16 segments, the rim is 34 to 50, the centre 51 and the first upper
    // triangle (51, 35, 34).
    const auto c0 = std::uint32_t(mesh.getVertexCount() - 1);
    const auto d = std::uint32_t(segments);
    for (std::uint32_t l = 0; l < d; ++l) {
        // The rim runs from +y towards +x, which is clockwise seen from +z. The upper cap
        // therefore takes each rim pair in reverse and the lower cap takes it in order, so both
        // face outwards.
        if (normalZ > 0) {
            for (std::uint32_t i : {c0, c0 + l - d, c0 + l - d - 1})
                mesh.addIndex(i);
        } else {
            for (std::uint32_t i : {c0, c0 + l - d - 1, c0 + l - d})
                mesh.addIndex(i);
        }
    }
}

} // namespace

Mesh* MeshManager::createSphereComponent(const std::string& name, float radius, int rings, int segments)
{
    Mesh* record = registerGlobal(MakeSphere(name, radius, rings, segments));
    loadToGpu(record);
    return record;
}

// The poles lie on the y axis, with row 0 at y = radius. Each row repeats its first point at the
// end, so 16 rings and 16 segments give 17 × 17 = 289 vertices. Both counts are divisors and must
// be at least 1.
std::unique_ptr<Mesh> MeshManager::MakeSphere(const std::string& name, float radius, int rings, int segments)
{
    auto mesh = std::make_unique<Mesh>(name);
    const float ringStep = std::numbers::pi_v<float> / float(rings);
    const float segmentStep = twoPi / float(segments);
    for (int i = 0; i <= rings; ++i) {
        const float r = radius * std::sin(float(i) * ringStep);
        const float y = radius * std::cos(float(i) * ringStep);
        for (int j = 0; j <= segments; ++j) {
            const float x = r * std::sin(float(j) * segmentStep);
            const float z = r * std::cos(float(j) * segmentStep);
            mesh->addVertex(x, y, z);
            mesh->addNormal(unit(x, y, z));
        }
    }
    addGridTriangles(*mesh, 0, rings, segments);
    return mesh;
}

Mesh* MeshManager::createCylinderComponent(const std::string& name, float radius, float height, int rings,
                                           int segments)
{
    // Does not call loadToGpu itself, unlike createSphereComponent; createGlobalFrameMesh does so
    // for its shaft.
    return registerGlobal(MakeCylinder(name, radius, height, rings, segments));
}

// The body stands on z = 0 and ends at z = height, so it is not centred on the origin. One ring
// and 16 segments make 34 side vertices and 18 for each cap, 70 in all.
std::unique_ptr<Mesh> MeshManager::MakeCylinder(const std::string& name, float radius, float height, int rings,
                                                int segments)
{
    auto mesh = std::make_unique<Mesh>(name);
    const float step = twoPi / float(segments);
    for (int i = 0; i <= rings; ++i) {
        const float z = float(i) * height / float(rings);
        for (int j = 0; j <= segments; ++j) {
            const float x = radius * std::sin(float(j) * step);
            const float y = radius * std::cos(float(j) * step);
            mesh->addVertex(x, y, z);
            mesh->addNormal(unit(x, y, 0));
        }
    }
    // The grid indexes from vertex 0, so the side has to be the first thing in the mesh; addCap
    // works from the current vertex count and can follow in either order.
    addGridTriangles(*mesh, 0, rings, segments);
    addCap(*mesh, radius, height, segments, 1);
    addCap(*mesh, radius, 0, segments, -1);
    return mesh;
}

// The normals of the face's surface at the triangulation's nodes; where the
// surface gives none (a cone's tip, a sphere's poles), the mean of the node's
// triangles' unit normals. As the kernel's presentation tool computes them,
// which is not linked for this alone: its library brings the whole display
// stack.
void MeshManager::ComputeSurfaceNormals(const TopoDS_Face& face, const Handle(Poly_Triangulation)& triangulation)
{
    if (triangulation->HasNormals())
        return;
    // The nodes are stored without the face's location, so the surface is taken without it too;
    // otherwise the two would be in different frames. The face's orientation is not applied to the
    // normals here.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face.Located(TopLoc_Location())));
    if (surface.IsNull() || !triangulation->HasUVNodes()) {
        triangulation->ComputeNormals();
        return;
    }
    const double tolerance = Precision::Confusion();
    Poly_Connect connect;
    // Makes room for the normals, which SetNormal needs before the loop can store one for each
    // node. Nodes and triangles are numbered from 1.
    triangulation->AddNormals();
    for (int node = 1; node <= triangulation->NbNodes(); ++node) {
        gp_Dir normal;
        // A status above 1 means that no usable normal was found at this point of the surface.
        if (GeomLib::NormEstim(surface, triangulation->UVNode(node), tolerance, normal) > 1) {
            // The node-to-triangle links are built at the first node that needs them and kept for
            // the rest, so a face without such nodes does not pay for them.
            if (connect.Triangulation() != triangulation)
                connect.Load(triangulation);
            gp_XYZ sum(0, 0, 0);
            for (connect.Initialize(node); connect.More(); connect.Next()) {
                int a, b, c;
                triangulation->Triangle(connect.Value()).Get(a, b, c);
                const gp_XYZ cross = (triangulation->Node(b).XYZ() - triangulation->Node(a).XYZ()) ^
                                     (triangulation->Node(c).XYZ() - triangulation->Node(b).XYZ());
                // Slivers are left out: their cross product is too short to give a reliable
                // direction, and a zero one would divide by zero. The others count equally,
                // whatever their area.
                if (cross.Modulus() >= tolerance)
                    sum += cross / cross.Modulus();
            }
            // Normals that cancel out, or a node with no usable triangle, leave a sum near zero,
            // from which gp_Dir cannot be built; +z stands in.
            normal = sum.Modulus() > tolerance ? gp_Dir(sum) : gp::DZ();
        }
        triangulation->SetNormal(node, normal);
    }
}

std::unique_ptr<Mesh> MeshManager::MakeCone(const std::string& name, float radius, float height)
{
    auto mesh = std::make_unique<Mesh>(name);
    // The base radius is at z = 0 and the tip, radius 0, at z = height.
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(radius, 0, height).Shape();
    // The constructor does the meshing and stores the triangulations in the shape's faces. The
    // deflection of 0.25 is an absolute length, so small cones come out coarser in proportion; the
    // angular limit is in radians, about 20 degrees.
    BRepMesh_IncrementalMesh(cone, 0.25, false, 0.3490658503988659, false);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(cone, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull())
            continue;
        // The normals are written into the triangulation the face holds, so they are in place
        // before AppendFace is given that face.
        ComputeSurfaceNormals(face, triangulation);
        AppendFace(*mesh, face, nullptr, std::uint32_t(i), name);
    }
    return mesh;
}

// Meshed by the kernel: the eight cones of the built-in set take about 40 ms
// before the first frame, and the primitives' library loads with the program.
Mesh* MeshManager::createConeComponent(const std::string& name, float radius, float height)
{
    return registerGlobal(MakeCone(name, radius, height));
}

// Appends a posed copy of the part and leaves the part unchanged. The two must be different
// meshes, since the part's lists are walked while the target's grow.
void MeshManager::mergeMesh(Mesh& target, const Mesh& part, const rob::PoseTemplate<float>& pose)
{
    // Must be read before any vertex is added: the part's indices count from 0, so with 70
    // vertices already in the target, index 3 becomes 73.
    const auto base = std::uint32_t(target.getVertexCount());
    const bool identity = pose.isIdentity();
    const rob::RotationTemplate<float> rotation = pose.rotation();
    for (std::size_t i = 0; i < part.getVertexCount(); ++i) {
        target.addVertex(identity ? part.vertices[i] : pose * part.vertices[i]);
        if (i < part.normals.size()) {
            const auto& n = part.normals[i];
            if (identity) {
                target.addNormal(n);
            } else {
                // Normals are directions, so they get the rotation without the translation.
                const auto turned = rotation * rob::Vec3Template<float>(n[0], n[1], n[2]);
                target.addNormal(turned.x, turned.y, turned.z);
            }
        }
    }
    for (const auto& c : part.colors)
        target.addColor(c[0], c[1], c[2]);
    for (std::uint32_t index : part.indices)
        target.addIndex(index + base);
}

void MeshManager::createGlobalFrameMesh()
{
    // Shaft and head stay two separate meshes, each starting at its own z = 0; the head is not
    // moved to the shaft's end at z = 10 here.
    loadToGpu(createCylinderComponent("frame_axis_x_shaft", 0.5f, 10, 1, 16));
    loadToGpu(createConeComponent("frame_axis_head", 1, 3));
}

void MeshManager::createGlobleMeshes()
{
    createGlobalFrameMesh();
    createDragHandleMesh();
    loadToGpu(createConeComponent("joint_arrow_head", 20, 200));
    loadToGpu(createConeComponent("path_arrow_head", 5, 20));
    createMfgArrow();
    createVectorHandleMesh();
    createUVIndicator();
    createFrameOgreMesh("VTL_FrameMesh");
}

// The direction arrow: a thin cone from its tip at the origin to z = 25,
// then the head up to z = 33.
void MeshManager::createMfgArrow()
{
    // The shaft's record is still used after the head is registered, so registering a mesh must
    // not move the earlier ones. createVectorHandleMesh relies on the same.
    const Mesh* shaft = createConeComponent("mfg_arrow_shaft", 1, 25);
    const Mesh* head = createConeComponent("mfg_arrow_head", 2, 8);
    auto arrow = std::make_unique<Mesh>("mfg_arrow");
    const rob::OrientTemplate<float> halfTurn(rob::RotationTemplate<float>(float(M_PI), rob::DirTemplate<float>(-1, 0, 0)));
    // The half turn about x maps z to 25 - z: the base goes from 0 to 25 and the tip from 25 to 0.
    // The offset equals the shaft's height, so the two must change together.
    mergeMesh(*arrow, *shaft, rob::PoseTemplate<float>(rob::PosTemplate<float>(0, 0, 25), halfTurn));
    mergeMesh(*arrow, *head, rob::PoseTemplate<float>(rob::PosTemplate<float>(0, 0, 25)));
    addGlobalMesh(std::move(arrow));
}

std::unique_ptr<Mesh> MeshManager::MakeTorusSector(const std::string& name, float angle, float majorRadius,
                                                   float minorRadius, int sweepSegments, int tubeSegments)
{
    // Fewer than three steps would give a flat tube, and zero would divide by zero.
    sweepSegments = std::max(sweepSegments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    auto mesh = std::make_unique<Mesh>(name);
    const float sweepStep = angle / float(sweepSegments);
    const float tubeStep = twoPi / float(tubeSegments);
    for (int i = 0; i <= sweepSegments; ++i) {
        const float phi = float(i) * sweepStep;
        // The centre of the tube's circle at this step. The sweep starts on +x and turns towards
        // +y about the z axis. With radii 150 and 10, the first vertex is (160, 0, 0) and its
        // normal, taken from this centre, (1, 0, 0).
        const float cx = majorRadius * std::cos(phi), cy = majorRadius * std::sin(phi);
        for (int j = 0; j <= tubeSegments; ++j) {
            const float theta = float(j) * tubeStep;
            const float x = cx + minorRadius * std::cos(theta) * std::cos(phi);
            const float y = cy + minorRadius * std::cos(theta) * std::sin(phi);
            const float z = minorRadius * std::sin(theta);
            mesh->addVertex(x, y, z);
            mesh->addNormal(unit(x - cx, y - cy, z));
        }
    }
    // The tube's circle forms the columns because it makes a full turn at any sweep angle, as the
    // shared seam requires. A partial sweep stays open at both ends.
    addGridTriangles(*mesh, 0, sweepSegments, tubeSegments);
    return mesh;
}

Mesh* MeshManager::createTorusSectorComponent(const std::string& name, float angle, float majorRadius,
                                              float minorRadius, int sweepSegments, int tubeSegments)
{
    return registerGlobal(MakeTorusSector(name, angle, majorRadius, minorRadius, sweepSegments, tubeSegments));
}

Mesh* MeshManager::createTorusComponent(const std::string& name, float majorRadius, float minorRadius,
                                        int ringSegments, int tubeSegments)
{
    return registerGlobal(MakeTorusSector(name, twoPi, majorRadius, minorRadius, ringSegments, tubeSegments));
}

// The tilt and twist rings of a manufacturing vector, its direction arrow
// (a ball, a shaft and a head along +z) and the two path-end balls.
void MeshManager::createVectorHandleMesh()
{
    const Mesh* torus = createTorusSectorComponent("tilt_torus", twoPi, 150, 10, 32, 16);
    const float quarter = std::numbers::pi_v<float> / 2;
    const auto turned = [&](const rob::DirTemplate<float>& axis) {
        return rob::PoseTemplate<float>(rob::PosTemplate<float>(0, 0, 0),
                                        rob::OrientTemplate<float>(rob::RotationTemplate<float>(quarter, axis)));
    };
    auto tilt = std::make_unique<Mesh>("TiltHandle");
    // The torus lies in the xy plane. A quarter turn about x stands it in the xz plane, and the
    // one about y below puts it in the yz plane.
    mergeMesh(*tilt, *torus, turned(rob::DirTemplate<float>(1, 0, 0)));
    addGlobalMesh(std::move(tilt));
    auto twist = std::make_unique<Mesh>("TwistHandle");
    mergeMesh(*twist, *torus, turned(rob::DirTemplate<float>(0, 1, 0)));
    addGlobalMesh(std::move(twist));

    const Mesh* sphere = createSphereComponent("VectorSphere", 25, 16, 16);
    const Mesh* axis = createCylinderComponent("VectorAxis", 10, 210, 1, 16);
    const Mesh* head = createConeComponent("VectorHead", 20, 100);
    auto direction = std::make_unique<Mesh>("VectorDirHandle");
    mergeMesh(*direction, *sphere, rob::PoseTemplate<float>());
    mergeMesh(*direction, *axis, rob::PoseTemplate<float>());
    // 210 is the shaft's height, so the head's base sits on the shaft's end and its tip reaches z
    // = 310.
    mergeMesh(*direction, *head, rob::PoseTemplate<float>(rob::PosTemplate<float>(0, 0, 210)));
    addGlobalMesh(std::move(direction));

    createSphereComponent("PathStartHandle", 2.5f, 32, 32);
    createSphereComponent("PathEndHandle", 2.5f, 32, 32);
}

// A unit frame of three coloured lines, drawn through instancing.
void MeshManager::createFrameOgreMesh(const std::string& name)
{
    auto& ogreMeshes = Ogre::MeshManager::getSingleton();
    // createManual throws on a name already in use, so a repeated call stops here.
    if (ogreMeshes.resourceExists(name, Ogre::RGN_DEFAULT))
        return;
    Ogre::MeshPtr mesh = ogreMeshes.createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->operationType = Ogre::RenderOperation::OT_LINE_LIST;
    // The submesh owns this data and frees it, as it does not use the shared vertices.
    sub->vertexData = new Ogre::VertexData();
    auto* declaration = sub->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    // Each vertex is six floats, position then colour, so the colour starts at byte 12 and the
    // buffer's stride is 24. There are no indices: every two rows of data form one line.
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_DIFFUSE);
    const float data[6][6] = {{0, 0, 0, 0.94f, 0.05f, 0},    {1, 0, 0, 0.94f, 0.05f, 0},
                              {0, 0, 0, 0.74f, 0.86f, 0.13f}, {0, 1, 0, 0.74f, 0.86f, 0.13f},
                              {0, 0, 0, 0.29f, 0.36f, 0.76f}, {0, 0, 1, 0.29f, 0.36f, 0.76f}};
    sub->vertexData->vertexCount = 6;
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        24, 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    buffer->writeData(0, sizeof data, data, true);
    sub->vertexData->vertexBufferBinding->setBinding(0, buffer);
    // OGRE does not work out the bounds of a manual mesh, and culling relies on them.
    mesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 1, 1, 1), false);
    mesh->load();
}

} // namespace vtl::visual
