#pragma once

#include "sdformat/SdfNode.h"

#include <memory>
#include <string>
#include <string_view>

class TopoDS_Shape;
class TopoDS_Face;
class TopoDS_Edge;
class TopTools_ShapeMapHasher;
template <class TheKeyType, class Hasher>
class NCollection_IndexedMap;

namespace vtl::layout {

// One body of a part: the element naming its geometry, colour file and
// material, and the OpenCASCADE shape of the geometry, read on first use.
// Faces are numbered from 1 in the order TopExp::MapShapes meets them, edges
// within a face the same way; these numbers name geometry across the system.
//
// The lazy loads of the shape and the face map are guarded per body, so the
// render thread and the GUI may ask for them at once. OpenCASCADE failures
// come out as std::runtime_error.
class Body : public sdf::SdfNode
{
public:
    using FaceMap = NCollection_IndexedMap<TopoDS_Shape, TopTools_ShapeMapHasher>;

    Body(const Body& other);
    Body(Body&& other) noexcept;
    Body& operator=(const Body& other);
    Body& operator=(Body&& other) noexcept;
    ~Body() override;

    // Registers the body; std::logic_error "object exists" for a taken id. It
    // is not added to the part (Part::Create and Part::addBody do that).
    static Body* Create(std::shared_ptr<sdf::Element> element, unsigned parentId);

    // "<part name> - <body name>".
    std::string getFullName() const;
    std::string getGeometryUri() const;
    void setGeometryUri(std::string_view uri);
    std::string getGeometryType() const;
    // Assigns "station://data/Body_<id>.xml" first when the element has none.
    std::string getColorUri();
    void setColorUri(std::string_view uri);
    // Replaces the colour file with one holding only this body colour. The
    // file must lie inside the open station's folder.
    void updateColorFile(std::string_view color);
    // "MeshBody" when the element names no material; creates nothing.
    std::string getMaterialName() const;
    void setMaterialName(std::string_view name);
    // Takes the body out of its part and out of the document; it stays
    // registered.
    void removeFromParent();

    // Reads a "brep" geometry from a "station" or "vtlib" URI when the shape
    // is still null; other file types keep a null shape. A refused body is
    // not read: std::runtime_error with the reason.
    void ensureShapeLoaded();

    // The bodies whose shape files the check of an opening station refused
    // (by their elements): they are never read, and the document keeps them
    // as they are, so that saving loses nothing. Set before the station's
    // objects are built; a new opening clears them.
    static void SetRefusal(const std::shared_ptr<sdf::Element>& element, std::string reason);
    static void ClearRefusals();
    // Why this body is not loaded; empty when it may be.
    std::string getRefusal() const;
    // The current shape; does not load.
    const TopoDS_Shape& getShape() const;
    // Replaces the shape; the face map is rebuilt on its next use.
    void setShape(const TopoDS_Shape& shape);
    const FaceMap& getFaceMap();
    // 0 when the face is none of this body's (orientation does not matter).
    int getFaceIndex(const TopoDS_Face& face);
    // std::out_of_range outside 1 to the number of faces.
    const TopoDS_Face& getFace(int index);

    // std::out_of_range for an unregistered id or a face or edge number out of
    // range; std::logic_error when the id names no body.
    static const TopoDS_Face& GetBodyFace(unsigned bodyId, unsigned faceIndex);
    static TopoDS_Edge GetBodyEdge(unsigned bodyId, unsigned faceIndex, unsigned edgeIndex, bool reversed);

private:
    struct Geometry;

    Body(std::shared_ptr<sdf::Element> element, unsigned parentId);

    // A body is placed by its part; it has no pose of its own.
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    std::unique_ptr<Geometry> geometry;
};

} // namespace vtl::layout
