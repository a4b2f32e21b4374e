#pragma once

#include "visual/Mesh.h"

#include "rob/Color.h"
#include "rob/Pose.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ogre {
class Entity;
}

class Poly_Triangulation;
class TopoDS_Face;
class TopoDS_Shape;
class TopTools_ShapeMapHasher;
template <class TheKeyType, class Hasher>
class NCollection_IndexedMap;

namespace opencascade {
template <class T>
class handle;
}

namespace cadcam {
template <typename T>
class TMesh;
}

namespace vtl {
struct ColorInfo;
}

namespace vtl::visual {

class FacetVisual;
class SolidVisual;

// The body colour of solids that show no station object.
inline constexpr const char* UnboundSolidColor = "#ED1C24";

// A body that gives nothing to draw.
class NoTriangleMesh : public std::exception
{
public:
    const char* what() const noexcept override { return "no triangle mesh"; }
};

// The one owner of the scene's meshes. A mesh record and the OGRE mesh made
// from it share one name, which is how visuals find their geometry. Render
// thread only, except CreateMesh and CreateTextMesh.
class MeshManager
{
public:
    MeshManager();

    static MeshManager* Get();

    bool hasMesh(const std::string& name) const { return meshes.contains(name); }
    Mesh* getMesh(const std::string& name) const;
    bool hasGlobalMesh(const std::string& name) const { return globalMeshes.contains(name); }
    Mesh* getGlobalMesh(const std::string& name) const;

    // Reads, registers and uploads an STL file once per URI.
    Mesh* loadStl(const std::string& uri);
    void addMesh(Mesh* mesh);
    // STL meshes count the visuals that draw them; the last one to go frees it.
    void acquireStl(const std::string& name) { ++stlUsers[name]; }
    void releaseStl(const std::string& name);
    void deleteMesh(Mesh* mesh);

    static std::unique_ptr<Mesh> CreateMesh(std::string name, const std::vector<rob::PosTemplate<float>>& points,
                                            const std::vector<std::uint32_t>& indices);
    static std::unique_ptr<Mesh> CreateTextMesh(std::string text, double size);

    // Shape meshes: one GPU mesh per current mesh name of a solid visual,
    // counted by its users, with per-vertex colours from the body's colours.
    // Null when the visible faces give no triangle.
    using FaceMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;
    // The shape is not read: the faces come from the face map.
    static std::unique_ptr<Mesh> getShapeMesh(const TopoDS_Shape& shape, const FaceMap& faceMap,
                                              const SolidVisual* visual, const ColorInfo* colors);
    void loadShape(SolidVisual* visual, const ColorInfo& colors);
    void loadShape(SolidVisual* visual);
    void removeOgreMesh(const std::string& name);
    std::uint32_t shapeUsers(const std::string& name) const;
    static void SetColor(const std::string& name, const rob::ColorTemplate<float>& color);
    static void SetFaceColor(const SolidVisual* visual, std::uint32_t face, const rob::ColorTemplate<float>& color);
    static rob::ColorTemplate<float> GetFaceColor(const SolidVisual* visual, std::uint32_t face);
    static void ColorReset(SolidVisual* visual);

    // "#RRGGBB" as three channels in 0..1; empty when the text is no colour.
    static bool ParseColor(const std::string& text, float rgb[3]);
    // The colour of a colour text; colour texts come from the station's colour
    // files, so a text of another form is refused with std::runtime_error. An
    // empty text is no colour at all (a colour file that is missing or names
    // none): `none` is used, with a warning.
    static rob::ColorTemplate<float> ColorOfText(const std::string& text, const rob::ColorTemplate<float>& none);

    // Primitive builders (also used by tests through the meshes they register).
    static std::unique_ptr<Mesh> MakeSphere(const std::string& name, float radius, int rings, int segments);
    static std::unique_ptr<Mesh> MakeCylinder(const std::string& name, float radius, float height, int rings,
                                              int segments);
    // The kernel's solid cone along +z, from a base of `radius` at z = 0 to
    // its tip at `height`, meshed within 0.25 and 20 degrees, base included.
    static std::unique_ptr<Mesh> MakeCone(const std::string& name, float radius, float height);
    // A tube along an arc of `angle` about z, starting on +x; at least three
    // segments each way.
    static std::unique_ptr<Mesh> MakeTorusSector(const std::string& name, float angle, float majorRadius,
                                                 float minorRadius, int sweepSegments, int tubeSegments);
    Mesh* createSphereComponent(const std::string& name, float radius, int rings, int segments);
    Mesh* createCylinderComponent(const std::string& name, float radius, float height, int rings, int segments);
    Mesh* createConeComponent(const std::string& name, float radius, float height);
    // A tube along an arc of `angle` about z, starting on +x, registered but
    // not uploaded.
    Mesh* createTorusSectorComponent(const std::string& name, float angle, float majorRadius, float minorRadius,
                                     int sweepSegments, int tubeSegments);
    // A whole ring, registered but not uploaded.
    Mesh* createTorusComponent(const std::string& name, float majorRadius, float minorRadius, int ringSegments,
                               int tubeSegments);
    // Appends the triangulation the face carries (placed by its location,
    // wound by its orientation), each vertex in `color` when one is given.
    // Returns the number of vertices added: 0 for a face without one. A node
    // that is no finite 32-bit float position becomes the vertex (0, 0, 0)
    // and the triangles that use it are dropped; a warning names face
    // `faceIndex` of `owner` and the count of such nodes.
    static std::size_t AppendFace(Mesh& mesh, const TopoDS_Face& face, const rob::ColorTemplate<float>* color,
                                  std::uint32_t faceIndex = 0, const std::string& owner = {});
    static void mergeMesh(Mesh& target, const Mesh& part, const rob::PoseTemplate<float>& pose);
    // Gives a triangulation without normals the normals of the face's surface
    // at its nodes (where the surface gives none, the mean of the node's
    // triangles), stored in the triangulation.
    static void ComputeSurfaceNormals(const TopoDS_Face& face,
                                      const opencascade::handle<Poly_Triangulation>& triangulation);

    // Uploads the record as an OGRE mesh of its name unless one exists.
    static void loadToGpu(const Mesh* mesh);
    // A CAM-kernel mesh converted under a name of its own and uploaded; the
    // caller owns both the record and the GPU mesh of that name.
    static std::unique_ptr<Mesh> loadCamMesh(const cadcam::TMesh<double>& mesh);
    // Destroys a visual's own entity (if any) and the GPU mesh of that name.
    static void FreeOwnMesh(Ogre::Entity* entity, const std::string& meshName);

    // The paint layer of a mesh or solid body: its surface resampled to a
    // bounded edge length, smoothed normals, blank paint. Neither registered
    // nor uploaded; null (with a warning) when the body gives no usable mesh.
    std::unique_ptr<PaintMesh> createPaintMesh(const FacetVisual* visual) const;
    static std::unique_ptr<PaintMesh> createPaintMeshFromMesh(const Mesh* mesh);
    // The resampling edge length for a body of that largest extent.
    static double PaintEdgeLength(double largestExtent);
    // Registers and uploads a paint mesh, its colours in a buffer of their
    // own that takes updates; deleteMesh frees it.
    void addPaintMesh(PaintMesh* mesh);
    // Writes the colours of the changed vertices to the GPU and forgets them.
    static void updatePaintMeshColor(PaintMesh& mesh);

    // A coarser copy of the mesh for collision checks, within a tolerance
    // that grows with the mesh's size. True with both lists filled when the
    // result has fewer triangles; false with both lists untouched otherwise.
    static bool simplifyMesh(const Mesh& mesh, std::vector<rob::PosTemplate<float>>& points,
                             std::vector<std::uint32_t>& indices);
    static double SimplifyTolerance(double largestExtent);

private:
    static void loadToGpu(const PaintMesh* mesh);

    // Points and triangles only; every face normal is a placeholder (0, 0, 1).
    static cadcam::TMesh<double> toCadcamMesh(const Mesh& mesh);

    void createGlobleMeshes();
    // The drag handle's parts, then its arrows, rings and assists.
    void createDragHandleMesh();
    void createDragHandle();
    void createUVIndicator();
    void createGlobalFrameMesh();
    void createMfgArrow();
    void createFrameOgreMesh(const std::string& name);
    Mesh* registerGlobal(std::unique_ptr<Mesh> mesh);
    // Registers a composite among the built-ins unless its name is taken, and
    // uploads the registered record either way.
    Mesh* addGlobalMesh(std::unique_ptr<Mesh> mesh);
    // The tilt and twist rings, the vector arrow and the path-end balls.
    void createVectorHandleMesh();

    std::unordered_map<std::string, Mesh*> globalMeshes;
    std::unordered_map<std::string, Mesh*> meshes;
    std::unordered_map<std::string, std::uint32_t> meshRefCount;
    std::unordered_map<std::string, std::uint32_t> stlUsers;
    // The entries of `meshes` that are paint meshes, so that deleteMesh frees
    // them as such.
    std::unordered_set<std::string> paintMeshNames;
};

} // namespace vtl::visual
