/*
 * Builds one coloured Ogre mesh from the triangulated faces of a solid, counts the users of each
 * mesh name and recolours meshes already loaded. loadShape builds a mesh only for a name Ogre does
 * not hold yet, through getShapeMesh and AppendFace; removeOgreMesh drops it with its last user.
 * Recolouring one face writes into the vertex buffer and finds the face's vertices by counting
 * nodes in the order of building. Visibility and triangulation must therefore be the same as when
 * the mesh was built.
 */
#include "visual/MeshManager.h"
#include "visual/Visuals.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/BodyColorTool.h"
#include "geometry/ColorInfo.h"
#include "sdformat/SdfManager.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <Ogre.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace vtl::visual {

namespace {

// Face by face, the triangulation the shape carries (none: the face is skipped).
template <typename F>
void forEachVisibleTriangulatedFace(const SolidVisual* visual, F&& f)
{
    // The face map counts from 1, and so do the face numbers used for visibility and colours.
    const auto& faces = visual->getFaceMap();
    for (int index = 1; index <= faces.Extent(); ++index) {
        if (!visual->isFaceVisible(std::uint64_t(index)))
            continue;
        const TopoDS_Face& face = TopoDS::Face(faces(index));
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull())
            continue;
        f(std::uint32_t(index), face, location, triangulation);
    }
}

// Finds the buffer with the vertex colours of the mesh's first submesh. It returns an empty
// pointer when the mesh, the submesh or the colour element is missing, and the callers then do
// nothing.
Ogre::HardwareVertexBufferSharedPtr colourBuffer(const std::string& name, std::size_t& stride, std::size_t& offset)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
    if (!mesh || mesh->getNumSubMeshes() == 0)
        return {};
    const Ogre::VertexData* data = mesh->getSubMesh(0)->vertexData;
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
    if (!element)
        return {};
    // Ogre gives bytes; the callers index floats, hence the division by 4. A vertex of 36 bytes
    // with its colour at byte 24 gives stride 9 and offset 6.
    stride = data->vertexDeclaration->getVertexSize(element->getSource()) / 4;
    offset = element->getOffset() / 4;
    return data->vertexBufferBinding->getBuffer(element->getSource());
}

rob::ColorTemplate<float> colorOf(const std::string& text)
{
    float rgb[3] = {0.5f, 0.5f, 0.5f};
    if (!MeshManager::ParseColor(text, rgb))
        AppLogger::inst().warn("bad colour text \"" + text + "\": the default colour is used");
    return {rgb[0], rgb[1], rgb[2]};
}

} // namespace

// Reads two hex digits for each channel: "#FF8000" gives 1, about 0.502 and 0. The array holds a
// full colour only when the result is true.
bool MeshManager::ParseColor(const std::string& text, float rgb[3])
{
    // Nine characters are accepted as well; the last two are neither checked nor used.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    for (int channel = 0; channel < 3; ++channel) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + 2 * channel;
        const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops at the first character that is no hex digit without reporting an error,
        // so "1G" is only caught by the test of where it ended.
        if (error != std::errc() || end != begin + 2)
            return false;
        rgb[channel] = float(value) / 255.0f;
    }
    return true;
}

// Stricter than colorOf: an empty text gives the caller's default with a warning, but a malformed
// one throws.
rob::ColorTemplate<float> MeshManager::ColorOfText(const std::string& text, const rob::ColorTemplate<float>& none)
{
    if (text.empty()) {
        AppLogger::inst().warn("no colour text: the default colour is used");
        return none;
    }
    float rgb[3];
    if (!ParseColor(text, rgb))
        throw std::runtime_error("the colour text \"" + text + "\" is not of the form #RRGGBB");
    return {rgb[0], rgb[1], rgb[2]};
}

// Appends one face's nodes and triangles to the mesh and returns the number of vertices added, 0
// for a face without triangulation. Node n of the face becomes vertex base + n - 1.
std::size_t MeshManager::AppendFace(Mesh& mesh, const TopoDS_Face& face, const rob::ColorTemplate<float>* color,
                                    std::uint32_t faceIndex, const std::string& owner)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull())
        return 0;
    // Must come before the loop, which reads a normal for every node.
    ComputeSurfaceNormals(face, triangulation);
    // Taken before any vertex is added, so it is the index of the face's first one.
    const auto base = std::uint32_t(mesh.getVertexCount());
    const gp_Trsf transform = location.Transformation();
    const bool moved = !location.IsIdentity();
    // Only a reversed face turns its normals; every face not forward (internal
    // and external ones too) has its triangles wound the other way.
    const float sign = face.Orientation() == TopAbs_REVERSED ? -1.0f : 1.0f;
    const bool swapped = face.Orientation() != TopAbs_FORWARD;
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const int nodes = triangulation->NbNodes();
    // Nodes that are NaN, infinite or too large for a float, numbered from 1.
    std::vector<bool> invalid(std::size_t(nodes) + 1, false);
    std::size_t invalidCount = 0;
    for (int n = 1; n <= nodes; ++n) {
        gp_Pnt p = triangulation->Node(n);
        gp_Dir normal = triangulation->Normal(n);
        if (moved) {
            p.Transform(transform);
            normal.Transform(transform);
        }
        float x = float(p.X()), y = float(p.Y()), z = float(p.Z());
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
            // The bad node still takes a vertex, placed at the origin. Leaving it out would shift
            // the later nodes of this face, and faceRange, which counts all nodes, would miss the
            // faces after it.
            invalid[std::size_t(n)] = true;
            ++invalidCount;
            x = y = z = 0.0f;
        }
        mesh.addVertex(x, y, z);
        mesh.addNormal(finite(sign * float(normal.X())), finite(sign * float(normal.Y())),
                       finite(sign * float(normal.Z())));
        if (color)
            mesh.addColor((*color)[0], (*color)[1], (*color)[2]);
    }
    if (invalidCount > 0)
        AppLogger::inst().warn(common::format("Face {} of '{}' has {} invalid (NaN/Inf) nodes, its triangles are dropped",
                                              faceIndex, owner, invalidCount));
    for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
        int a, b, c;
        triangulation->Triangle(t).Get(a, b, c);
        // The range is tested first, because the node number is then used as an index into
        // invalid.
        const auto bad = [&](int node) { return node < 1 || node > nodes || invalid[std::size_t(node)]; };
        if (bad(a) || bad(b) || bad(c))
            continue;
        // Swapping two corners reverses the winding. Triangle (1, 2, 3) becomes (2, 1, 3), which
        // with base 100 is written as 101, 100, 102.
        if (swapped)
            std::swap(a, b);
        for (int i : {a, b, c})
            mesh.addIndex(std::uint32_t(i) + base - 1);
    }
    return std::size_t(triangulation->NbNodes());
}

// Joins the visible faces in index order, the order that faceRange counts on. Without colours the
// mesh gets no colour data at all. Null means that there is nothing to draw: no faces, all of them
// hidden, or no usable triangle.
std::unique_ptr<Mesh> MeshManager::getShapeMesh(const TopoDS_Shape&, const FaceMap& faces,
                                                const SolidVisual* visual, const ColorInfo* colors)
{
    if (faces.IsEmpty())
        return nullptr;
    rob::ColorTemplate<float> bodyColor(1, 1, 1);
    if (colors)
        bodyColor = colorOf(colors->bodyColor);
    auto mesh = std::make_unique<Mesh>(visual->getCurrentMeshName());
    // Kept until the mesh is known to have content; if it has none, the caller gets null and no
    // warning is logged for single faces.
    std::vector<std::uint32_t> untriangulated;
    for (int index = 1; index <= faces.Extent(); ++index) {
        if (!visual->isFaceVisible(std::uint64_t(index)))
            continue;
        const TopoDS_Face& face = TopoDS::Face(faces(index));
        rob::ColorTemplate<float> color = bodyColor;
        if (colors) {
            // A face's own colour takes precedence over the body colour.
            if (auto it = colors->faceColors.find(std::uint32_t(index)); it != colors->faceColors.end())
                color = colorOf(it->second);
        }
        TopLoc_Location location;
        if (BRep_Tool::Triangulation(face, location).IsNull())
            untriangulated.push_back(std::uint32_t(index));
        else
            AppendFace(*mesh, face, colors ? &color : nullptr, std::uint32_t(index), visual->getName());
    }
    if (mesh->getTriangleCount() < 1 || mesh->getVertexCount() < 3)
        return nullptr;
    for (std::uint32_t index : untriangulated)
        AppLogger::inst().warn(common::format("Face {} of '{}' has no triangulation, it is missing in rendering", index,
                                              visual->getName()));
    return mesh;
}

// Every successful call adds one user to the mesh name and needs one removeOgreMesh to match.
// Visuals with the same current mesh name share one mesh, so the colours passed here only count
// for the load that builds it.
void MeshManager::loadShape(SolidVisual* visual, const ColorInfo& colors)
{
    const std::string name = visual->getCurrentMeshName();
    if (Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT)) {
        auto it = meshRefCount.find(name);
        assert(it != meshRefCount.end() && "a shape mesh without its user count");
        ++it->second;
        return;
    }
    // A build that gives nothing keeps the entry: the next load of the name
    // builds again, and a release ends it.
    meshRefCount.try_emplace(name, 1);
    std::unique_ptr<Mesh> mesh = getShapeMesh(visual->getShape(), visual->getFaceMap(), visual, &colors);
    if (!mesh)
        throw NoTriangleMesh();
    // The mesh is only lent to loadToGpu; it is freed when this function returns.
    loadToGpu(mesh.get());
}

void MeshManager::loadShape(SolidVisual* visual)
{
    // A visual whose id is not in the model has no stored colours. It gets one fixed body colour
    // and no face colours.
    const ColorInfo colors = sdf::SdfManager::Exists(visual->getId())
                                 ? geometry::BodyColorTool::GetColorInfo(visual->getId())
                                 : ColorInfo{UnboundSolidColor, {}};
    loadShape(visual, colors);
}

std::uint32_t MeshManager::shapeUsers(const std::string& name) const
{
    auto it = meshRefCount.find(name);
    return it == meshRefCount.end() ? 0 : it->second;
}

void MeshManager::removeOgreMesh(const std::string& name)
{
    auto it = meshRefCount.find(name);
    if (it == meshRefCount.end())
        return;
    // After two loads the first release leaves a count of 1 and the second removes the mesh. A
    // name without an entry was ignored above, so the count cannot drop below zero.
    if (--it->second == 0) {
        meshRefCount.erase(it);
        // The entry of a build that gave nothing has no mesh to remove.
        Ogre::MeshManager& ogreMeshes = Ogre::MeshManager::getSingleton();
        if (ogreMeshes.resourceExists(name, Ogre::RGN_DEFAULT))
            ogreMeshes.remove(name, Ogre::RGN_DEFAULT);
    }
}

void MeshManager::SetColor(const std::string& name, const rob::ColorTemplate<float>& color)
{
    std::size_t stride = 0, offset = 0;
    auto buffer = colourBuffer(name, stride, offset);
    if (!buffer)
        return;
    // Only the three colour floats of each vertex are written; the stride steps over whatever else
    // shares the buffer.
    auto* data = static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_WRITE_ONLY));
    for (std::size_t v = 0; v < buffer->getNumVertices(); ++v)
        for (unsigned c = 0; c < 3; ++c)
            data[v * stride + offset + c] = color[c];
    buffer->unlock();
}

namespace {
// The first vertex of the face in the shape mesh and its vertex count:
// visible triangulated faces lie one after the other in index order.
bool faceRange(const SolidVisual* visual, std::uint32_t face, std::size_t& first, std::size_t& count)
{
    // Counts the vertices of the faces passed so far. If face 1 has 24 nodes, face 2 is hidden and
    // face 3 has 10, then face 3 starts at 24 with a count of 10.
    std::size_t next = 0;
    bool found = false;
    forEachVisibleTriangulatedFace(visual, [&](std::uint32_t index, const TopoDS_Face&, const TopLoc_Location&,
                                               const Handle(Poly_Triangulation)& triangulation) {
        // The walk cannot be ended early, so the faces after the match are passed over here.
        if (found)
            return;
        if (index == face) {
            first = next;
            count = std::size_t(triangulation->NbNodes());
            found = true;
        }
        next += std::size_t(triangulation->NbNodes());
    });
    return found;
}
} // namespace

// Does nothing for a face that is hidden or has no triangulation, since such a face has no
// vertices in the mesh.
void MeshManager::SetFaceColor(const SolidVisual* visual, std::uint32_t face, const rob::ColorTemplate<float>& color)
{
    std::size_t first = 0, count = 0, stride = 0, offset = 0;
    if (!faceRange(visual, face, first, count))
        return;
    auto buffer = colourBuffer(visual->getCurrentMeshName(), stride, offset);
    if (!buffer)
        return;
    auto* data = static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_WRITE_ONLY));
    for (std::size_t v = first; v < first + count; ++v)
        for (unsigned c = 0; c < 3; ++c)
            data[v * stride + offset + c] = color[c];
    buffer->unlock();
}

rob::ColorTemplate<float> MeshManager::GetFaceColor(const SolidVisual* visual, std::uint32_t face)
{
    std::size_t first = 0, count = 0, stride = 0, offset = 0;
    if (!faceRange(visual, face, first, count))
        return {};
    auto buffer = colourBuffer(visual->getCurrentMeshName(), stride, offset);
    if (!buffer)
        return {};
    float value[3];
    // Reads the first vertex only, as building and SetFaceColor give all vertices of a face the
    // same colour. The position is in bytes: with first 24, stride 9 and offset 6 it is (24 * 9 +
    // 6) * 4 = 888.
    buffer->readData((first * stride + offset) * 4, sizeof value, value);
    return {value[0], value[1], value[2]};
}

void MeshManager::ColorReset(SolidVisual* visual)
{
    const ColorInfo colors = geometry::BodyColorTool::GetColorInfo(visual->getId());
    // The body colour goes first because it paints every vertex; after the face colours it would
    // wipe them out.
    SetColor(visual->getCurrentMeshName(), colorOf(colors.bodyColor));
    for (const auto& [face, text] : colors.faceColors)
        SetFaceColor(visual, face, colorOf(text));
}

} // namespace vtl::visual
