#pragma once

#include "visual/DynamicLines.h"
#include "visual/Visual.h"

#include "geometry/ColorInfo.h"

#include "rob/Color.h"
#include "rob/Dir.h"
#include "rob/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;
class TopTools_ShapeMapHasher;
template <class TheKeyType, class Hasher>
class NCollection_IndexedMap;

namespace Ogre {
class Entity;
class ManualObject;
} // namespace Ogre

namespace vtl::visual {

class Mesh;

// A visual drawn as dynamic line renderables, which it owns.
class LineVisual : public Visual
{
public:
    LineVisual(const std::string& name, Visual* parent) : Visual(name, parent) {}
    LineVisual(unsigned id, const std::string& name, Visual* parent) : Visual(id, name, parent) {}
    LineVisual(sdf::SdfNode* node, Visual* parent) : Visual(node, parent) {}
    explicit LineVisual(Visual* parent) : Visual(parent) {}
    ~LineVisual() override;

    // A previewed curve: one strip through the points in "PreviewCurve",
    // registered nowhere; the caller owns it.
    static LineVisual* Build(Visual* parent, const std::vector<rob::PosTemplate<float>>* points);

    DynamicLines* createDynamicLine(RenderOpType type);
    void update() override;
    const std::vector<DynamicLines*>& getLines() const { return lines; }

protected:
    std::vector<DynamicLines*> lines;
};

// Three axis lines along +x, +y and +z.
class FrameVisual : public LineVisual
{
public:
    FrameVisual(Visual* parent, unsigned id, const std::string& name, VisualType kind);
    // Axes of a fixed length, whatever the settings say.
    FrameVisual(Visual* parent, float size);
    // Each axis drawn as `count` dashes 1.618 times as long as the gaps
    // between them; 0 counts as 1.
    FrameVisual(Visual* parent, const std::string& name, VisualType kind, unsigned count);

    static FrameVisual* Build(Visual* parent, sdf::SdfNode* node);
    static FrameVisual* Build(Visual* parent, unsigned id, const rob::PoseTemplate<float>& pose);
    // A preview frame "frame" of `count` dashes per axis, selected and
    // hidden, registered nowhere.
    static FrameVisual* Build(Visual* parent, unsigned count);

    void setFrameSize(std::uint32_t size);
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

    // The axis length the settings give frames of that kind.
    static std::uint32_t FrameSizeOfType(VisualType kind);

private:
    // The points of each axis's line list, as distances from the origin.
    void buildAxes(const std::vector<float>& along);
    void setAxisMaterials(const char* x, const char* y, const char* z);

    DynamicLines* axes[3] = {nullptr, nullptr, nullptr};
};

// The visual of one body of a part.
class BodyVisual : public Visual
{
public:
    using Visual::Visual;
    void setVisible(bool visible, bool recursive) override { Visual::setVisible(visible, recursive); }
};

// A body drawn as triangles through one entity, coloured through one
// interface whatever it is drawn from. Selected, its objects move to render
// queue group 51, drawn after the unselected bodies and outlined by the
// border highlight.
class FacetVisual : public BodyVisual
{
public:
    using BodyVisual::BodyVisual;
    void setSelected() override;
    void clearHighlightOrSelect() override;

    // The body's stored colours again.
    virtual void resetColor() = 0;
    virtual void setBodyColor(const rob::ColorTemplate<float>& color, float alpha) = 0;
    // Null while the body has nothing to draw.
    virtual Ogre::Entity* getEntity() const = 0;
    virtual const std::string& getMeshName() const = 0;
    void useNamedMaterial(const std::string& name) { useMaterial(name); }
};

// The body of a part whose geometry is a mesh resource (an STL file).
class MeshVisual : public FacetVisual
{
public:
    MeshVisual(const std::string& name, Visual* parent);
    ~MeshVisual() override;

    static MeshVisual* Build(Visual* parent, sdf::SdfNode* body);
    // The orange direction arrow "mfg_arrow" at a point along a direction.
    static MeshVisual* BuildArrow(Visual* parent, const rob::PosTemplate<float>& position,
                                  const rob::DirTemplate<float>& direction);

    Ogre::Entity* attachMesh(const std::string& name);
    // Destroys the entity, if any, leaving the visual without geometry.
    void clearMesh();
    void setColor(const std::string& color);
    void setColor(const rob::ColorTemplate<float>& color, float alpha);
    void setBodyColor(const rob::ColorTemplate<float>& color, float alpha) override { setColor(color, alpha); }
    void resetColor() override;
    Ogre::Entity* getEntity() const override { return entity; }
    const std::string& getMeshName() const override { return meshName; }
    Mesh* getMesh() const { return mesh; }

    std::optional<Visual*> copy(Visual* parent) override;
    std::uint32_t getBodiesNum() override { return entity ? 1 : 0; }
    std::uint32_t getFacesNum() override { return entity ? 1 : 0; }
    std::uint64_t getTrianglesNum() override;
    std::uint64_t getVerticesNum() override;

private:
    MeshVisual(Visual* parent, sdf::SdfNode* body);

    std::string meshName;
    Ogre::Entity* entity = nullptr;
    Mesh* mesh = nullptr;
    bool countedStl = false;
};

// The solid direction arrow "mfg_arrow": 33 long, its tail at the visual's
// origin, pointing along its +z axis, in material "Axis" in every state with
// its colour in shader parameter 0. Registered nowhere; its parent's
// deletion takes it along.
class ArrowVisual : public MeshVisual
{
public:
    // std::overflow_error for a zero direction (nothing is built then).
    static ArrowVisual* Build(Visual* parent, const rob::PosTemplate<float>& position,
                              const rob::Vec3Template<float>& direction, const std::string& color);
    // The orange arrow at the edge's start along its tangent or, reversed,
    // at its end against it, in the edge's own direction of travel.
    static ArrowVisual* Build(Visual* parent, const TopoDS_Edge& edge, bool reversed);

protected:
    ArrowVisual(Visual* parent, const std::string& name) : MeshVisual(name, parent) {}
};

// The body of a part whose geometry is a B-rep shape, drawn from the shape's
// face triangulations in the body's colours.
class SolidVisual : public FacetVisual
{
public:
    using FaceMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;

    ~SolidVisual() override;

    static SolidVisual* Build(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& shape);
    static SolidVisual* Build(Visual* parent, const TopoDS_Shape& shape, const std::string& name);
    // A pickable (not detectable) solid of no station object in the three
    // materials, registered under a transient id, with its wire frame.
    static SolidVisual* Build(Visual* parent, const TopoDS_Shape& shape, const std::string& material,
                              const std::string& selectedMaterial, const std::string& highlightedMaterial);
    // A solid drawn in one material, not pickable and without wire frame.
    static SolidVisual* BuildWithMaterial(Visual* parent, const TopoDS_Shape& shape, const std::string& material);

    const TopoDS_Shape& getShape() const;
    const FaceMap& getFaceMap() const;
    const std::string& getMeshName() const override { return meshName; }
    // The mesh name followed by "_<index>" for each hidden face, in list order.
    std::string getCurrentMeshName() const;
    // The 1-based index of the face in the face map; 0 for a face of another shape.
    int getFaceIndex(const TopoDS_Face& face) const;
    // A null face when the index names no face; std::out_of_range outside
    // 1..number of faces.
    TopoDS_Face getFace(int index) const;
    bool isFaceVisible(std::uint64_t face) const;
    // Hides or shows one face and rebuilds the drawn mesh without the hidden
    // faces; the face gets its stored colour again.
    void setFaceVisible(std::uint64_t face, bool visible);
    void setHiddenFaces(std::vector<std::uint64_t> faces);
    bool hasNoEntity() const { return entity == nullptr; }
    Ogre::Entity* getEntity() const override { return entity; }
    // Showing a solid shows every hidden face again; hiding keeps them hidden.
    void setVisible(bool visible, bool recursive) override;

    void setBodyColor(const rob::ColorTemplate<float>& color, float alpha) override;
    void resetColor() override;
    void setFaceColor(std::uint32_t face, const rob::ColorTemplate<float>& color);
    void setFaceColor(std::uint32_t face, const std::string& color);
    // The face in its stored colour lightened by 0.2 on each channel, and
    // back; a selected face gets its stored colour again.
    void highLightFace(std::uint32_t face);
    void clearHighLightFace(std::uint32_t face);
    void clearSelectedFace(std::uint32_t face);
    // std::invalid_argument for a null face or one of another shape.
    void clearSelectedFace(const TopoDS_Face& face);

    // A ghost of the body on the base mesh in "TransBody"; it is registered
    // nowhere and takes no mesh reference.
    std::optional<Visual*> copy(Visual* parent) override;
    std::uint32_t getBodiesNum() override { return entity ? 1 : 0; }
    std::uint32_t getFacesNum() override;
    std::uint64_t getTrianglesNum() override;
    std::uint64_t getVerticesNum() override;

protected:
    SolidVisual(Visual* parent, unsigned id, const std::string& name, const TopoDS_Shape& shape);
    // Meshes the shape in the given colours; without them, a station body in
    // its own colours and any other solid in the unbound solid colour. Only
    // the factory of station bodies reports a shape without triangles.
    void attachShapeMesh(const ColorInfo* colors = nullptr, bool reportNoMesh = false);

private:
    // Draws the mesh of the current hidden faces in place of the old one.
    void updateMesh();
    void destroyEntity();

protected:
    // The face's colour in the body's colour file (its face colour, else the
    // body colour).
    rob::ColorTemplate<float> getFaceColor(std::uint32_t face) const;
    // Shows the named mesh, which becomes the solid's mesh name, under an
    // entity named that name and the solid's id.
    void attachEntity(const std::string& name);

private:
    struct Geometry;
    std::unique_ptr<Geometry> geometry;
    std::string meshName;
    std::vector<std::uint64_t> hiddenFaces;
    Ogre::Entity* entity = nullptr;
    std::string entityMesh;
};

// A part or an assembly: it draws nothing itself, passes the looks on to its
// own content (never to attached objects nor its local frame) and shows its
// local frame while it is the outermost selected container.
class ContainerVisual : public Visual
{
public:
    void resetAppearance() override;
    void clearHighlightOrSelect() override;
    void setHighlighted() override;
    void setSelected() override;
    FrameVisual* getLocalFrame() const { return localFrame; }

protected:
    ContainerVisual(sdf::SdfNode* node, Visual* parent, VisualType kind);
    virtual bool canApplyMaterial(const Visual* child) const = 0;

private:
    template <typename F>
    void forContent(F&& f);
    FrameVisual* localFrame = nullptr;
};

// A part: its bodies and a hidden local frame.
class PartVisual : public ContainerVisual
{
public:
    static PartVisual* Build(Visual* parent, sdf::SdfNode* node);
    // Builds the visual of one body below the part's visual.
    static Visual* BuildBody(Visual* part, sdf::SdfNode* body);

protected:
    bool canApplyMaterial(const Visual* child) const override;

private:
    PartVisual(sdf::SdfNode* node, Visual* parent);
};

// An assembly: its child assemblies and parts.
class AssemblyVisual : public ContainerVisual
{
public:
    static AssemblyVisual* Build(Visual* parent, sdf::SdfNode* node);

protected:
    bool canApplyMaterial(const Visual* child) const override { return CanApplyMaterial(child); }

private:
    AssemblyVisual(sdf::SdfNode* node, Visual* parent);
    static bool CanApplyMaterial(const Visual* child);
};

// The points of a point cloud, read in place from the station's cloud on
// every rebuild. A cloud with one normal per point is drawn lit
// ("PointCloudPhong"), one without in its vertex colours ("PointCloud");
// selected points are a second section in the selected material.
class PointCloudVisual : public Visual
{
public:
    ~PointCloudVisual() override;
    static PointCloudVisual* Build(Visual* parent, sdf::SdfNode* node);
    // A cloud of no station object, registered nowhere; its owner deletes it.
    static PointCloudVisual* Build(Visual* parent, const std::vector<rob::PosTemplate<float>>& points,
                                   const std::vector<rob::Vec3Template<float>>& normals = {});
    std::size_t pointCount() const { return points->size(); }
    // The points in the cloud's own coordinates and the box of the drawn ones.
    const std::vector<rob::PosTemplate<float>>& getPoints() const { return *points; }
    const Box& getBoundingBox() const { return bounds; }
    // One normal per point.
    bool hasNormals() const { return !normals->empty() && normals->size() == points->size(); }
    // Shows these points in the selected colour; an equal set changes nothing.
    void setSelectedIndices(const std::vector<std::uint64_t>& indices);
    const std::unordered_set<std::uint64_t>& getSelectedIndices() const { return selectedIndices; }
    // Clears the point selection too.
    void resetAppearance() override;
    // Hiding the unselected points leaves the selected ones drawn.
    void setUnselectedVisible(bool visible);
    bool isUnselectedVisible() const { return !hideUnselected; }
    void setVisible(bool visible, bool recursive) override;
    Ogre::ManualObject* getManualObject() const { return manualObject; }
    // Reads the points again, e.g. after the cloud changed.
    void updateRenderPrimitive();

protected:
    void useMaterial(const std::string& name) override;

private:
    PointCloudVisual(sdf::SdfNode* node, Visual* parent);
    explicit PointCloudVisual(Visual* parent);
    Ogre::ManualObject* manualObject = nullptr;
    const std::vector<rob::PosTemplate<float>>* points = nullptr;
    const std::vector<rob::Vec3Template<float>>* normals = nullptr;
    std::unordered_set<std::uint64_t> selectedIndices;
    bool hideUnselected = false;
    // Registered with the picking service (station clouds only).
    bool pickable = false;
    // Held for clouds of no station object.
    std::vector<rob::PosTemplate<float>> ownPoints;
    std::vector<rob::Vec3Template<float>> ownNormals;
    Box bounds;
};

class LinkVisual : public Visual
{
public:
    static LinkVisual* Build(sdf::SdfNode* link, Visual* parent, bool withChildren);
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;

private:
    LinkVisual(sdf::SdfNode* link, Visual* parent);
    static bool canApplyMaterial(const Visual* v);
    template <typename F>
    void forPartsAndAssemblies(F&& f);
};

// A robot, tool or device: its links, joints and a base frame shown while
// it is selected.
class MechanismVisual : public Visual
{
public:
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;
    FrameVisual* getBaseFrame() const { return baseFrame; }

protected:
    MechanismVisual(sdf::SdfNode* node, Visual* parent, bool withChildren);

private:
    template <typename F>
    void forLinksAndFrames(bool skipSelected, F&& f);
    FrameVisual* baseFrame = nullptr;
};

class ManipulatorVisual : public MechanismVisual
{
public:
    ManipulatorVisual(Visual* parent, sdf::SdfNode* node, bool withChildren);
    // The base material name of the robot's maker ("Mechanism" for others).
    static std::string VendorMaterial(const std::string& vendor);

    // The reach envelopes; only clearWorkEnvelopeVisuals deletes them.
    void setWorkEnvelope2DVisual(Visual* visual) { workEnvelope2D = visual; }
    void setWorkEnvelope3DVisual(Visual* visual) { workEnvelope3D = visual; }
    Visual* getWorkEnvelope2DVisual() const { return workEnvelope2D; }
    Visual* getWorkEnvelope3DVisual() const { return workEnvelope3D; }
    void setWorkEnvelopeVisible(bool show2d, bool show3d);
    void clearWorkEnvelopeVisuals();

private:
    Visual* workEnvelope2D = nullptr;
    Visual* workEnvelope3D = nullptr;
};

class ToolVisual : public MechanismVisual
{
public:
    static void Build(Visual* parent, sdf::SdfNode* tool, bool withChildren);

private:
    ToolVisual(Visual* parent, sdf::SdfNode* tool, bool withChildren);
};

class DeviceVisual : public MechanismVisual
{
public:
    static void Build(Visual* parent, sdf::SdfNode* device, bool withChildren);

private:
    DeviceVisual(Visual* parent, sdf::SdfNode* device, bool withChildren);
};

void CreateManipulatorVisual(Visual* parent, sdf::SdfNode* node, bool withChildren);

} // namespace vtl::visual
