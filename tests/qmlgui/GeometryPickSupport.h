// Bodies built with OpenCASCADE and a recording stand-in for the 3D scene,
// shared by the tests of the geometry pick models.
#pragma once

#include "qmlgui/model/GeometryScene.h"

#include "layout/Body.h"
#include "layout/Part.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace geompick {

using vtl::VisualType;
using vtl::gui::GeometryScene;

// A box with its four edges parallel to z rounded.
inline TopoDS_Shape FilletedBox(double x, double y, double z, double radius, int roundedEdges = 4)
{
    // BRepPrimAPI_MakeBox puts one corner at the origin, so the box spans 0 to x, 0 to y and 0 to
    // z. Tests rely on this when they look for a face or an edge by its coordinates.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(x, y, z).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    int added = 0;
    TopTools_IndexedMapOfShape edges;
    // The map holds each edge once although two faces share it, so a box gives 12 entries. A plain
    // walk over the faces would meet every edge twice and offer it to the fillet twice.
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent() && added < roundedEdges; ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(e));
        // An edge runs parallel to z when its two end vertices agree in x and y. A box has four
        // such edges, so a larger roundedEdges changes nothing, and a smaller one rounds the first
        // ones in map order.
        if (std::abs(a.X() - b.X()) < 1e-9 && std::abs(a.Y() - b.Y()) < 1e-9) {
            fillet.Add(radius, e);
            ++added;
        }
    }
    // Shape() builds the fillet on demand, so no separate Build() call is needed. A radius too
    // large for the box fails here, not in Add().
    return fillet.Shape();
}

// A shape whose closed faces are cut into `pieces` faces in each closed direction.
inline TopoDS_Shape DivideClosed(const TopoDS_Shape& shape, int pieces)
{
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    // The tool counts cuts, not pieces: two pieces need one split point, three need two. pieces
    // must therefore be at least 1.
    divide.SetNbSplitPoints(pieces - 1);
    divide.Perform();
    return divide.Result();
}

// The faces of the shape, in the body's numbering (from 1).
inline TopoDS_Face FaceOf(const TopoDS_Shape& shape, int index)
{
    // The map is filled the same way here, in FaceCount() and in FindFace(), so a number from one
    // fits the others for the same shape. The index must lie between 1 and FaceCount(shape).
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return TopoDS::Face(faces(index));
}

// Counts distinct faces, which makes the result the highest index FaceOf() accepts.
inline int FaceCount(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

// Edge number `index` (from 1) of a face, as the body numbers them.
inline TopoDS_Edge EdgeOf(const TopoDS_Face& face, int index)
{
    // The numbers are local to this face: an edge shared with a neighbour usually has another
    // number there. The index must lie between 1 and EdgeCount(face).
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    return TopoDS::Edge(edges(index));
}

// The number (from 1) of the first face whose centre of area passes the test; 0 for none.
template <typename Test>
int FindFace(const TopoDS_Shape& shape, Test&& test)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        GProp_GProps props;
        // Surface properties use the area as mass, so the centre of mass is the centre of the
        // area. It need not lie on the face: for a full cylinder wall it lies on the axis.
        BRepGProp::SurfaceProperties(faces(i), props);
        if (test(props.CentreOfMass()))
            return i;
    }
    // The map counts from 1, so 0 can't be mistaken for a face. Check it before passing the result
    // to FaceOf().
    return 0;
}

// The number (from 1) of the first edge of the face whose middle passes the test; 0 for none.
template <typename Test>
int FindEdge(const TopoDS_Face& face, Test&& test)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        double first = 0, last = 0;
        // The curve is null for an edge without 3D geometry, such as a degenerated one at a pole,
        // and such an edge is passed over. The middle is taken in the parameter range, which on a
        // straight edge is also the middle of its length.
        const auto curve = BRep_Tool::Curve(TopoDS::Edge(edges(i)), first, last);
        if (curve && test(curve->Value((first + last) / 2)))
            return i;
    }
    return 0;
}

inline int EdgeCount(const TopoDS_Face& face)
{
    // Orientation doesn't count in this map, so a seam that bounds a closed face on both sides is
    // one entry: a full cylinder wall has three edges, two circles and the seam.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    return edges.Extent();
}

// A part with bodies in the object registry; unregistered when it goes.
class TestPart
{
public:
    TestPart(unsigned partId, const std::string& name, const std::vector<std::pair<unsigned, TopoDS_Shape>>& bodies)
    {
        // The part is described as a small station document with one body element for each pair.
        // The name is pasted in as it stands, so it must be valid XML text.
        std::string xml = "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><part id=\"" +
                          std::to_string(partId) + "\"><name>" + name + "</name><parent>0</parent>";
        for (const auto& [id, shape] : bodies)
            xml += "<body id=\"" + std::to_string(id) + "\"><name>Body_" + std::to_string(id) +
                   "</name><geometry><file_type>brep</file_type></geometry></body>";
        xml += "</part></station></sdf>";
        document = sdf::SDF::ReadSdfFromString(xml);
        // Create() hands back a raw pointer, which the unique_ptr owns from here on.
        part.reset(vtl::layout::Part::Create(document->Root()->get("station")->get("part")));
        // The document carries no geometry, so each body gets its shape afterwards. This must
        // follow Create(), since the bodies are looked up in the registry by the ids given above.
        for (const auto& [id, shape] : bodies)
            sdf::SdfManager::Get<vtl::layout::Body>(id)->setShape(shape);
    }
    ~TestPart()
    {
        // The id is read first because the part is gone after the reset, and the registry entry is
        // removed by id.
        const unsigned id = part->getId();
        part.reset();
        sdf::SdfManager::Remove(id);
    }
    // The pointer is borrowed and ends with this object.
    vtl::layout::Part* get() const { return part.get(); }

private:
    // Declared before the part, so it is destroyed after it: the part was created from an element
    // of this document.
    std::shared_ptr<sdf::SDF> document;
    std::unique_ptr<vtl::layout::Part> part;
};

// Records every scene call as one line, in order, and answers the queries
// from the visual chains a test sets up (a solid below a part by default).
class RecordingScene : public GeometryScene
{
public:
    RecordingScene() { Install(this); }
    // The scene is uninstalled whichever one was installed last, so keep just one RecordingScene
    // alive at a time.
    ~RecordingScene() override { Install(nullptr); }

    std::vector<std::string> calls;
    // Links run from the visual itself outwards to the world, as showSolid() and showCurve() fill
    // them.
    std::map<unsigned, std::vector<VisualLink>> chains;
    std::map<unsigned, TopoDS_Shape> curves;
    std::map<unsigned, vtl::rob::PoseTemplate<float>> poses;
    // Temporary arrows by id: parent, position and direction.
    struct Arrow
    {
        unsigned parent;
        vtl::rob::PosTemplate<float> position;
        vtl::rob::Vec3Template<float> direction;
        std::string colour;
    };
    std::map<unsigned, Arrow> arrows;

    // Replaces an earlier chain for the same id, so a test can turn a curve into a solid.
    void showSolid(unsigned id) { chains[id] = {{VisualType::Solid}, {VisualType::Part}, {VisualType::World}}; }
    void showCurve(unsigned id, const TopoDS_Shape& shape)
    {
        // Both maps are needed: visualChain() reports the id as a curve, and curveShape() supplies
        // its geometry.
        chains[id] = {{VisualType::Curve}, {VisualType::Part}, {VisualType::World}};
        curves[id] = shape;
    }
    // Only the log is emptied. Chains, curves, poses, arrows and uvFace keep their contents, so a
    // test can set up first and then watch one step.
    void forget() { calls.clear(); }

    std::vector<VisualLink> visualChain(std::uint32_t id) override
    {
        auto it = chains.find(id);
        return it == chains.end() ? std::vector<VisualLink>{} : it->second;
    }
    bool curveShape(std::uint32_t id, TopoDS_Shape& shape) override
    {
        auto it = curves.find(id);
        // An unknown id leaves the caller's shape untouched.
        if (it == curves.end())
            return false;
        shape = it->second;
        return true;
    }
    vtl::rob::PoseTemplate<float> worldPose(std::uint32_t id) override
    {
        auto it = poses.find(id);
        // An id without an entry gets a default pose.
        return it == poses.end() ? vtl::rob::PoseTemplate<float>() : it->second;
    }
    TopoDS_Face bodyFaceInWorld(std::uint32_t bodyId, std::uint32_t faceIndex) override
    {
        // Comes from the registered body and not from the maps above, so the body must exist, for
        // example through a TestPart. The entries in poses are not applied.
        return vtl::layout::Body::GetBodyFace(bodyId, faceIndex);
    }

    void addGeneratedEdge(std::uint32_t b, const TopoDS_Edge& e) override { log("overlay+", b, e); }
    void removeGeneratedEdge(std::uint32_t b, const TopoDS_Edge& e) override { log("overlay-", b, e); }
    void selectGeneratedEdge(std::uint32_t b, const TopoDS_Edge& e) override { log("overlay*", b, e); }
    void addEdgeArrow(std::uint32_t b, const TopoDS_Edge& e, bool reversed) override
    {
        // For body 7 and an edge whose middle is (5, 0, 10) the line reads "arrow+ reversed 7
        // (5.00 0.00 10.00)".
        log(reversed ? "arrow+ reversed" : "arrow+", b, e);
    }
    void clearEdgeArrow(std::uint32_t b, const TopoDS_Edge& e) override { log("arrow-", b, e); }
    void addCurveArrow(std::uint32_t b, bool reversed) override
    {
        calls.push_back((reversed ? "curve arrow+ reversed " : "curve arrow+ ") + std::to_string(b));
    }
    void clearCurveArrow(std::uint32_t b) override { calls.push_back("curve arrow- " + std::to_string(b)); }
    void setVisualSelected(std::uint32_t id) override { calls.push_back("select " + std::to_string(id)); }
    void clearSelectedVisuals() override { calls.push_back("clear selected"); }
    void selectBaseFace(std::uint32_t b, std::uint32_t f) override { calls.push_back(face("base", b, f)); }
    void selectSideFace(std::uint32_t b, std::uint32_t f) override { calls.push_back(face("side", b, f)); }
    void clearSelectedFaces() override { calls.push_back("clear faces"); }
    void clearSelectedFace(std::uint32_t b, std::uint32_t f) override { calls.push_back(face("clear", b, f)); }
    void showUVIndicator(const TopoDS_Face& f) override
    {
        // The face is kept because the log line doesn't name it. Hiding or deleting the indicator
        // leaves it in place.
        uvFace = f;
        calls.push_back("uv show");
    }
    void hideUVIndicator() override { calls.push_back("uv hide"); }
    void deleteUVIndicator() override { calls.push_back("uv delete"); }
    void addTempArrow(std::uint32_t id, std::uint32_t parent, const vtl::rob::PosTemplate<float>& p,
                      const vtl::rob::Vec3Template<float>& d, const std::string& colour) override
    {
        // A second arrow with the same id replaces the first, yet both calls are logged. Position,
        // direction and colour are found only in the map.
        arrows[id] = {parent, p, d, colour};
        calls.push_back("temp+ " + std::to_string(id));
    }
    void removeTempVisual(std::uint32_t id) override
    {
        // Erasing an unknown id does nothing, but the call is still logged.
        arrows.erase(id);
        calls.push_back("temp- " + std::to_string(id));
    }

    TopoDS_Face uvFace;

    // A name for an edge the test can compare: the body and the edge's middle point.
    static std::string EdgeKey(unsigned body, const TopoDS_Edge& e)
    {
        // The key comes from the geometry, so two handles to the same edge, or the edge and its
        // reversed twin, give the same text.
        double first = 0, last = 0;
        const auto curve = BRep_Tool::Curve(e, first, last);
        std::ostringstream out;
        out << body;
        // Without a curve the key is just the body number.
        if (curve) {
            const gp_Pnt m = curve->Value((first + last) / 2);
            out.setf(std::ios::fixed);
            out.precision(2);
            // Adding 0.0 turns a negative zero into a positive one, which would otherwise print as
            // "-0.00" and break the comparison of strings.
            out << " (" << m.X() + 0.0 << " " << m.Y() + 0.0 << " " << m.Z() + 0.0 << ")";
        }
        return out.str();
    }

private:
    void log(const char* what, unsigned body, const TopoDS_Edge& e)
    {
        calls.push_back(std::string(what) + " " + EdgeKey(body, e));
    }
    static std::string face(const char* what, unsigned b, unsigned f)
    {
        // Body 7 and face 3 with "base" give "base 7:3".
        return std::string(what) + " " + std::to_string(b) + ":" + std::to_string(f);
    }
};

} // namespace geompick
