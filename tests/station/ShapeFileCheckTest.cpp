/*
 * Drives checkShapeFile, which walks the bytes of a binary shape file and returns whether it is
 * sound, a reason and the offset reached. Input comes from two sides: real shapes and files on
 * disk, which show what must pass, and records assembled byte by byte in a Crafted, which show
 * what must be refused and with which message. For sound input the tests also compare the offset
 * with the file's size, so a walk that ends early fails even with a good verdict. Depth and
 * repetition limits are tried from both sides, one step inside and one step past, through
 * trimmedChain and nestCompounds. The crafted records must follow the layout BinTools reads, field
 * by field and in order, or a case is refused for the wrong reason.
 */
#include "station/ShapeFileCheck.h"

#include "support/BodyFindings.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace layouttest {
namespace {

using vtl::station::checkShapeFile;
using vtl::station::ShapeFileVerdict;

// Gives each call its own stream starting at byte 0, so the verdict's offset can be compared
// directly with bytes.size().
ShapeFileVerdict check(const std::string& bytes)
{
    std::istringstream stream(bytes, std::ios::binary);
    return checkShapeFile(stream);
}

// The version is a plain int so that tests can loop from 1 to 4; the cast makes it the BinTools
// enumerator of that number.
std::string written(const TopoDS_Shape& shape, int version, bool triangles, bool normals)
{
    std::ostringstream out(std::ios::binary);
    BinTools::Write(shape, out, triangles, normals, static_cast<BinTools_FormatVersion>(version));
    return out.str();
}

// A file that cannot be opened yields an empty string rather than an error. The callers notice it
// through the verdict, since an empty file is refused.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The data folder comes from a macro that the build must define. The ".." is left in the path and
// resolved by the file system, so the data folder itself has to exist.
const std::filesystem::path FuzzFolder = std::filesystem::path(KORVELLE_TEST_DATA_DIR) / ".." / "fuzz";

// The geometry below is made the way each kind reaches a file, with the
// builder where the modelling algorithms would simplify it away.
constexpr double Tolerance = 1e-7;

// A cubic with a single span. The knot multiplicities must add up to poles + degree + 1, here 4 +
// 4 = 4 + 3 + 1, or the constructor throws.
Handle(Geom_BSplineCurve) bsplineCurve(bool rational)
{
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 1; i <= 4; ++i)
        poles(i) = gp_Pnt(i, i % 2, 0.1 * i);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(4);
    if (!rational)
        return new Geom_BSplineCurve(poles, knots, mults, 3);
    TColStd_Array1OfReal weights(1, 4);
    weights.Init(1.0);
    // One weight has to differ from the rest: with equal weights Open CASCADE treats the curve as
    // non-rational, and the weights would not be written at all.
    weights(2) = 2.0;
    return new Geom_BSplineCurve(poles, weights, knots, mults, 3);
}

// Biquadratic with one span each way: 3 + 3 multiplicities for 3 poles of degree 2. The raised
// middle pole keeps it from being flat.
Handle(Geom_BSplineSurface) bsplineSurface(bool rational)
{
    TColgp_Array2OfPnt poles(1, 3, 1, 3);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j)
            poles(i, j) = gp_Pnt(i, j, i == 2 && j == 2 ? 1.0 : 0.0);
    }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(3);
    if (!rational)
        return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 2, 2);
    TColStd_Array2OfReal weights(1, 3, 1, 3);
    weights.Init(1.0);
    // The heavier middle pole makes the weights vary along both U and V, so the surface is
    // rational in both directions.
    weights(2, 2) = 3.0;
    return new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, 2, 2);
}

// Stores the curve exactly as given, with no vertices. The range 0.1 to 0.9 makes lines, parabolas
// and hyperbolas finite and lies inside the 0 to 1 span of the Bezier and B-spline curves and the
// 0.1 to 0.9 of the trimmed one. Range comes after MakeEdge because it works on the curves the
// edge already holds.
TopoDS_Edge edge(const Handle(Geom_Curve)& curve)
{
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, Tolerance);
    builder.Range(edge, 0.1, 0.9);
    return edge;
}

// The face gets a surface and no wire, so an unbounded plane or an extrusion can be stored as
// readily as a bounded patch.
TopoDS_Face face(const Handle(Geom_Surface)& surface)
{
    BRep_Builder builder;
    TopoDS_Face face;
    builder.MakeFace(face, surface, Tolerance);
    return face;
}

using korvelle::test::CompoundOf;

// Bezier and B-spline curves appear both with and without weights because the weights change the
// record's layout. The last edge nests three curves, trimmed over offset over B-spline, so the
// check has to follow a basis inside a basis.
TopoDS_Shape curves3d()
{
    const gp_Ax2 axes(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1));
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 1, 0);
    poles(3) = gp_Pnt(2, 0, 1);
    TColStd_Array1OfReal weights(1, 3);
    weights.Init(1.0);
    weights(2) = 0.5;
    return CompoundOf({
        edge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))),
        edge(new Geom_Circle(axes, 2.0)),
        edge(new Geom_Ellipse(axes, 3.0, 1.0)),
        edge(new Geom_Parabola(axes, 0.5)),
        edge(new Geom_Hyperbola(axes, 3.0, 1.0)),
        edge(new Geom_BezierCurve(poles)),
        edge(new Geom_BezierCurve(poles, weights)),
        edge(bsplineCurve(false)),
        edge(bsplineCurve(true)),
        edge(new Geom_TrimmedCurve(new Geom_OffsetCurve(bsplineCurve(false), 0.5, gp_Dir(0, 0, 1)), 0.1, 0.9)),
    });
}

// Curves on a plane, one edge for each kind of 2D curve, and one on both
// sides of a seam and one joining two faces smoothly.
TopoDS_Shape curves2d()
{
    const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    const TopoDS_Face other = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Face();
    const gp_Ax22d axes(gp_Pnt2d(0.5, 0.5), gp_Dir2d(1, 0), gp_Dir2d(0, 1));
    TColgp_Array1OfPnt2d poles(1, 4);
    for (int i = 1; i <= 4; ++i)
        poles(i) = gp_Pnt2d(0.2 * i, 0.1 * (i % 2));
    TColStd_Array1OfReal weights(1, 4);
    weights.Init(1.0);
    weights(3) = 2.0;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(4);
    // Ten curves, with Bezier and B-spline in both plain and weighted form. The first two are used
    // again below as the two sides of the seam.
    const std::vector<Handle(Geom2d_Curve)> pcurves = {
        new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1)),
        new Geom2d_Circle(axes, 0.4),
        new Geom2d_Ellipse(axes, 0.4, 0.2),
        new Geom2d_Parabola(axes, 0.3),
        new Geom2d_Hyperbola(axes, 0.4, 0.2),
        new Geom2d_BezierCurve(poles),
        new Geom2d_BezierCurve(poles, weights),
        new Geom2d_BSplineCurve(poles, knots, mults, 3),
        new Geom2d_BSplineCurve(poles, weights, knots, mults, 3),
        new Geom2d_TrimmedCurve(new Geom2d_OffsetCurve(new Geom2d_Circle(axes, 0.3), 0.1), 0.0, 1.0),
    };
    BRep_Builder builder;
    std::vector<TopoDS_Shape> edges{plane, other};
    for (const Handle(Geom2d_Curve)& pcurve : pcurves) {
        // The 3D line and the 2D curve need not describe the same path: a circle is attached to a
        // straight edge here. The tests that use this shape ask only that its bytes are walked
        // correctly, not that its geometry agrees.
        TopoDS_Edge onPlane = edge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)));
        builder.UpdateEdge(onPlane, pcurve, plane, Tolerance);
        edges.push_back(onPlane);
    }
    TopoDS_Edge seam = edge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
    // Passing two curves for one face stores a single representation holding both, a different
    // record from the one-curve case above. Continuity then adds a further representation that
    // names the two surfaces and the G1 join instead of a curve.
    builder.UpdateEdge(seam, pcurves[0], pcurves[1], plane, Tolerance);
    builder.Continuity(seam, plane, other, GeomAbs_G1);
    edges.push_back(seam);
    return CompoundOf(edges);
}

// Cylinder, cone, sphere and torus are left out because writtenShapes brings them in with its
// primitives. The trimmed surface wraps an offset over a B-spline, and the last two faces have a
// curve as their basis, so the walk must pass from surface records into curve records.
TopoDS_Shape surfaces()
{
    TColgp_Array2OfPnt poles(1, 2, 1, 3);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j)
            poles(i, j) = gp_Pnt(i, j, (i + j) % 2);
    }
    TColStd_Array2OfReal weights(1, 2, 1, 3);
    weights.Init(1.0);
    weights(1, 2) = 2.0;
    return CompoundOf({
        face(new Geom_Plane(gp_Pln(gp_Pnt(1, 0, 0), gp_Dir(0, 1, 0)))),
        face(new Geom_BezierSurface(poles)),
        face(new Geom_BezierSurface(poles, weights)),
        face(bsplineSurface(false)),
        face(bsplineSurface(true)),
        face(new Geom_RectangularTrimmedSurface(new Geom_OffsetSurface(bsplineSurface(false), 0.5), 0.1, 0.9, 0.2,
                                                0.8)),
        face(new Geom_SurfaceOfLinearExtrusion(bsplineCurve(false), gp_Dir(0, 0, 1))),
        face(new Geom_SurfaceOfRevolution(bsplineCurve(true), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)))),
    });
}

// Faces that hold only a triangulation, with and without UV points and
// normals, and edges that hold only a 3D polygon, with and without
// parameters.
TopoDS_Shape triangulationsOnly()
{
    BRep_Builder builder;
    std::vector<TopoDS_Shape> shapes;
    for (const bool uv : {false, true}) {
        for (const bool normals : {false, true}) {
            Handle(Poly_Triangulation) mesh = new Poly_Triangulation(4, 2, uv, normals);
            for (int i = 1; i <= 4; ++i) {
                // Integer division places the nodes at (1,0), (0,1), (1,1) and (0,2), so the two
                // triangles below share the side between nodes 2 and 3.
                mesh->SetNode(i, gp_Pnt(i % 2, i / 2, 0));
                if (uv)
                    mesh->SetUVNode(i, gp_Pnt2d(i % 2, i / 2));
                if (normals)
                    mesh->SetNormal(i, gp_Dir(0, 0, 1));
            }
            mesh->SetTriangle(1, Poly_Triangle(1, 2, 3));
            mesh->SetTriangle(2, Poly_Triangle(2, 4, 3));
            TopoDS_Face face;
            // This form of MakeFace sets no surface, which leaves the triangulation as the face's
            // only geometry.
            builder.MakeFace(face, mesh);
            shapes.push_back(face);
        }
    }
    TColgp_Array1OfPnt nodes(1, 3);
    TColStd_Array1OfReal parameters(1, 3);
    for (int i = 1; i <= 3; ++i) {
        nodes(i) = gp_Pnt(i, 0, 0);
        parameters(i) = i;
    }
    for (const bool withParameters : {false, true}) {
        TopoDS_Edge edge;
        // The edge has no 3D curve, so the polygon added next is its only representation.
        builder.MakeEdge(edge);
        builder.UpdateEdge(edge, withParameters ? new Poly_Polygon3D(nodes, parameters) : new Poly_Polygon3D(nodes));
        shapes.push_back(edge);
    }
    return CompoundOf(shapes);
}

// Taking the shape by value does not protect the caller's copy: TopoDS_Shape copies share their
// underlying data, and meshing stores the triangulation there. A shape that must stay unmeshed has
// to be built separately. With normals set, they are computed in place on each face's mesh, and a
// face that got no mesh is skipped.
TopoDS_Shape meshed(TopoDS_Shape shape, bool normals)
{
    BRepMesh_IncrementalMesh(shape, 0.2);
    if (normals) {
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
            if (!mesh.IsNull())
                mesh->ComputeNormals();
        }
    }
    return shape;
}

// Vertices with points on a curve, on a curve on a surface and on a surface.
TopoDS_Shape vertexPoints()
{
    BRep_Builder builder;
    const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    // The edge needs both its 3D line and the 2D line on the plane, so that the vertex at
    // parameter 0.5 has a curve of either sort to refer to. The numbers agree: 0.5 along X from
    // the origin is the point (0.5, 0, 0).
    TopoDS_Edge onPlane = edge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    builder.UpdateEdge(onPlane, new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), plane, Tolerance);
    TopoDS_Vertex onEdge;
    builder.MakeVertex(onEdge, gp_Pnt(0.5, 0, 0), Tolerance);
    builder.UpdateVertex(onEdge, 0.5, onPlane, Tolerance);
    TopoDS_Vertex onFace;
    builder.MakeVertex(onFace, gp_Pnt(0.25, 0.75, 0), Tolerance);
    builder.UpdateVertex(onFace, 0.25, 0.75, plane, Tolerance);
    return CompoundOf({plane, onPlane, onEdge, onFace});
}

// The same box under simple, composed, powered and inverted locations.
TopoDS_Shape located()
{
    gp_Trsf move;
    move.SetTranslation(gp_Vec(1, 2, 3));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.3);
    // Both locations are made once and reused, because a location made afresh from an equal
    // transformation counts as a different one. Reuse lets the composed locations refer back to
    // the same two simple ones.
    const TopLoc_Location moved(move);
    const TopLoc_Location turned(turn);
    // Moved changes only the location and keeps the shared data, so every copy below refers to
    // this one meshed box.
    const TopoDS_Shape box = meshed(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), false);
    const TopoDS_Shape nested = CompoundOf({box.Moved(turned), box.Moved(moved * turned)});
    return CompoundOf({
        box,
        box.Moved(moved),
        box.Moved(moved * turned),
        box.Moved(turned.Powered(3)),
        box.Moved((moved * turned.Powered(-2)).Inverted()),
        nested.Moved(moved),
        CompoundOf({}),
    });
}

// The names serve only as traces when a check fails. The meshed entries build their own box,
// cylinder and torus instead of reusing the ones above, since meshing a shared shape would give
// the plain entries triangles too. The final entry is a null shape, which must still make a sound
// file.
std::vector<std::pair<std::string, TopoDS_Shape>> writtenShapes()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1, 2).Shape();
    const TopoDS_Edge spline = BRepBuilderAPI_MakeEdge(bsplineCurve(false)).Edge();
    return {
        {"box", box},
        {"cylinder", cylinder},
        {"sphere", BRepPrimAPI_MakeSphere(1.5).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(2, 0.5).Shape()},
        {"cone", BRepPrimAPI_MakeCone(1, 0.5, 2).Shape()},
        {"B-spline face", BRepBuilderAPI_MakeFace(bsplineSurface(true), Tolerance).Face()},
        {"every kind of curve", curves3d()},
        {"every kind of 2D curve", curves2d()},
        {"every kind of surface", surfaces()},
        {"extruded spline", BRepPrimAPI_MakePrism(spline, gp_Vec(0, 0, 2)).Shape()},
        {"revolved spline", BRepPrimAPI_MakeRevol(spline, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape()},
        {"meshed box and cylinder",
         meshed(CompoundOf({BRepPrimAPI_MakeBox(1, 2, 3).Shape(), BRepPrimAPI_MakeCylinder(1, 2).Shape()}), false)},
        {"meshed torus with normals", meshed(BRepPrimAPI_MakeTorus(2, 0.5).Shape(), true)},
        {"triangulations and polygons alone", triangulationsOnly()},
        {"vertex points", vertexPoints()},
        {"located", located()},
        {"no shape", TopoDS_Shape()},
    };
}

// Writes 17 shapes in 4 versions with 3 settings each, 204 files. Normals without triangles are
// not tried, as normals belong to a triangulation.
TEST(ShapeFileCheck, EveryShapeTheWriterWrites_IsSoundAndWalkedToItsLastByte)
{
    for (const auto& [name, shape] : writtenShapes()) {
        for (int version = 1; version <= 4; ++version) {
            for (const auto [triangles, normals] : {std::pair{false, false}, {true, false}, {true, true}}) {
                SCOPED_TRACE(name + ", version " + std::to_string(version) + (triangles ? ", triangles" : "") +
                             (normals ? ", normals" : ""));
                const std::string bytes = written(shape, version, triangles, normals);
                const ShapeFileVerdict verdict = check(bytes);
                EXPECT_TRUE(verdict.sound) << verdict.reason << " at byte " << verdict.offset;
                // A misread field width or a skipped record can still end in a good verdict.
                // Comparing the end position with the size catches that.
                EXPECT_EQ(verdict.offset, bytes.size());
            }
        }
    }
}

TEST(ShapeFileCheck, TheFuzzSeeds_AreSoundAndTheStreamIsLeftWhereItWas)
{
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder / "corpus" / "shape_read")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = fileBytes(entry.path());
        const ShapeFileVerdict verdict = check(bytes);
        EXPECT_TRUE(verdict.sound) << verdict.reason;
        EXPECT_EQ(verdict.offset, bytes.size());

        // Behind other bytes, as a stream may be handed over.
        std::istringstream stream("prefix" + bytes, std::ios::binary);
        // Six is the length of "prefix", so the check starts at the file's first byte and not at
        // the start of the stream.
        stream.seekg(6);
        EXPECT_TRUE(checkShapeFile(stream).sound);
        // The check has to restore the position for the reader that follows. As tellg gives -1 on
        // a failed stream, this also demands that the stream is left usable.
        EXPECT_EQ(stream.tellg(), std::streampos(6));
        TopoDS_Shape shape;
        BinTools::Read(shape, stream);
        EXPECT_FALSE(shape.IsNull());
    }
}

// Copies the value as it lies in memory, so numbers come out in the byte order of the machine
// running the test. The explicit size keeps zero bytes, at which a C string would end.
std::string raw(const void* data, std::size_t size)
{
    return std::string(static_cast<const char*>(data), size);
}
// Keeps only the low byte of the value, so arguments must fit one byte. It serves type codes,
// flags and orientations.
std::string u8(int value)
{
    return std::string(1, static_cast<char>(value));
}
std::string u16(std::uint16_t value)
{
    return raw(&value, sizeof value);
}
std::string i32(std::int32_t value)
{
    return raw(&value, sizeof value);
}
std::string f64(double value)
{
    return raw(&value, sizeof value);
}
// Zero or fewer times gives an empty string, which trimmedChain relies on for a chain of one
// level.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A file made section by section, sound as it stands.
struct Crafted
{
    // Version 4 matters to the crafted triangulations: they carry a flag for normals beside the
    // one for UV points.
    std::string header = "\nOpen CASCADE Topology V4, (c) Open Cascade\n";
    std::string locations = "Locations 0\n";
    std::string curves2d = "Curve2ds 0\n";
    std::string curves = "Curves 0\n";
    std::string polygons3d = "Polygon3D 0\n";
    std::string polygonsOnTriangulation = "PolygonOnTriangulations 0\n";
    std::string surfaces = "Surfaces 0\n";
    std::string triangulations = "Triangulations 0\n";
    std::string shapes = "\nTShapes 0\n";
    std::string root = "*";

    std::string bytes() const
    {
        // The order is the format's, and the reader expects each heading in its place. Sections
        // after a damaged one stay in the file and count towards the bytes it still holds.
        return header + locations + curves2d + curves + polygons3d + polygonsOnTriangulation + surfaces +
               triangulations + shapes + root;
    }
};

// A simple location: type byte 1 and twelve reals for a matrix of three rows and four columns. All
// ones is no rotation, yet the tests expect it to pass, so the values are not what is judged.
const std::string Simple = u8(1) + repeated(f64(1.0), 12);
// A 3D line: type byte 1, a point at the origin, and the direction (0, 0, 1).
const std::string LineCurve = u8(1) + repeated(f64(0.0), 5) + f64(1.0);
// The line counts as a level of its own, so 64 levels are 63 trims around one line. Each trim is
// type byte 8 and two parameters, directly followed by the curve it trims.
std::string trimmedChain(int levels)
{
    return repeated(u8(8) + f64(0.0) + f64(1.0), levels - 1) + LineCurve;
}

// A table of `count` compounds, each holding the one before it `times`
// times, and the last of them as the file's shape.
void nestCompounds(Crafted& file, int count, int times)
{
    file.shapes = "\nTShapes " + std::to_string(count) + "\n";
    for (int i = 1; i <= count; ++i) {
        // Type byte 0 is a compound, and the seven bytes after it are its flags.
        file.shapes += u8(0) + repeated(u8(0), 7);
        // References count from the end of the table: number r means shape count - r + 1. With
        // count 3 and i 2 the number written is 3, which is shape 1, the one before. Orientation
        // comes first and location 0, for none, last.
        if (i > 1)
            file.shapes += repeated(u8(0) + i32(count - (i - 1) + 1) + i32(0), times);
        file.shapes += "*";
    }
    // Reference 1 is the last shape in the table.
    file.root = u8(0) + i32(1) + i32(0);
}

TEST(ShapeFileCheck, DamagedFiles_AreRefusedSayingWhy)
{
    // The start of a B-spline curve record: type 7, not rational, not periodic, degree 3. The
    // counts of poles and knots follow, and the layout up to there is the same in 2D and 3D.
    const std::string bspline2d = u8(7) + u8(0) + u8(0) + u16(3);
    const std::string bspline3d = bspline2d;
    const std::string plane = u8(1) + repeated(f64(0.0), 12);
    const struct
    {
        const char* name;
        std::function<void(Crafted&)> damage;
        // Only a part of the expected message, so a case can leave out the remaining byte count,
        // which depends on the sections that follow.
        const char* reason;
    } cases[] = {
        {"a 2D B-spline's poles", [&](Crafted& f) { f.curves2d = "Curve2ds 1\n" + bspline2d + i32(INT_MAX) + i32(2); },
         "it asks for 2147483647 2D B-spline poles but holds only"},
        {"a 2D Bezier curve's poles", [&](Crafted& f) { f.curves2d = "Curve2ds 1\n" + u8(6) + u8(1) + u16(65535); },
         "it asks for 65536 2D Bezier poles"},
        {"a B-spline's knots", [&](Crafted& f) { f.curves = "Curves 1\n" + bspline3d + i32(0) + i32(50000000); },
         "it asks for 50000000 B-spline knots"},
        {"a Bezier surface's poles",
         [&](Crafted& f) { f.surfaces = "Surfaces 1\n" + u8(8) + u8(1) + u8(0) + u16(65535) + u16(65535); },
         "it asks for 4294967296 Bezier surface poles"},
        {"a B-spline surface's poles, whose product overflows 32 bits",
         [&](Crafted& f) {
             // The product is 4611686014132420609. Cut to 32 bits it would be 1, and the file
             // would seem to ask for a single pole.
             f.surfaces = "Surfaces 1\n" + u8(9) + repeated(u8(0), 4) + u16(2) + u16(2) + i32(INT_MAX) +
                          i32(INT_MAX) + i32(2) + i32(2);
         },
         "it asks for 4611686014132420609 B-spline surface poles"},
        {"a 3D polygon's nodes",
         [&](Crafted& f) { f.polygons3d = "Polygon3D 1\n" + i32(100000000) + u8(1) + f64(0.1); },
         "it asks for 100000000 3D polygon nodes"},
        {"a polygon's node parameters",
         [&](Crafted& f) {
             // All 1000 node numbers are present, so the node count passes. It is the flag after
             // the deflection that promises 1000 more reals the file does not hold.
             f.polygonsOnTriangulation =
                 "PolygonOnTriangulations 1\n" + i32(1000) + repeated(i32(1), 1000) + f64(0.1) + u8(1);
         },
         "it asks for 1000 polygon node parameters"},
        {"a triangulation's nodes",
         [&](Crafted& f) { f.triangulations = "Triangulations 1\n" + i32(INT_MAX) + i32(0) + u8(1) + u8(1) + f64(0); },
         "it asks for 2147483647 triangulation nodes"},
        {"a triangulation's triangles",
         [&](Crafted& f) {
             // The one node has its three coordinates, so the walk accepts the nodes and the
             // refusal falls on the triangles.
             f.triangulations =
                 "Triangulations 1\n" + i32(1) + i32(20000000) + u8(0) + u8(0) + f64(0) + repeated(f64(0), 3);
         },
         "it asks for 20000000 triangles beside 1 nodes"},
        {"the locations", [&](Crafted& f) { f.locations = "Locations 2000000000\n"; },
         "it asks for 2000000000 locations"},
        {"the curves", [&](Crafted& f) { f.curves = "Curves 100000\n"; }, "it asks for 100000 curves"},
        {"the shapes", [&](Crafted& f) { f.shapes = "TShapes 100000\n"; }, "it asks for 100000 shapes"},
        {"a negative count",
         [&](Crafted& f) { f.curves2d = "Curve2ds 1\n" + bspline2d + i32(-5) + i32(2); },
         "it gives a negative number of 2D B-spline poles (-5)"},
        {"a section's count beyond an int", [&](Crafted& f) { f.curves = "Curves 99999999999\n"; },
         "the count of its Curves section is too large"},
        {"an unknown section", [&](Crafted& f) { f.curves = "Curvez 0\n"; },
         "it has a section \"Curvez\" where its Curves section belongs"},
        {"a heading longer than the reader's buffer", [&](Crafted& f) { f.surfaces = std::string(300, 'S') + " 0\n"; },
         "it has a heading longer than 254 characters where its Surfaces section belongs"},
        {"a curve of an unknown type", [&](Crafted& f) { f.curves = "Curves 1\n" + u8(42); },
         "it has a curve of an unknown type (42)"},
        {"a 2D curve of an unknown type", [&](Crafted& f) { f.curves2d = "Curve2ds 1\n" + u8(0); },
         "it has a 2D curve of an unknown type (0)"},
        {"a surface of an unknown type", [&](Crafted& f) { f.surfaces = "Surfaces 1\n" + u8(12) + plane; },
         "it has a surface of an unknown type (12)"},
        {"a shape of an unknown type",
         [&](Crafted& f) { f.shapes = "TShapes 1\n" + u8(8) + repeated(u8(0), 7) + "*"; },
         "it has a shape of an unknown type (8)"},
        {"an edge representation of an unknown kind",
         [&](Crafted& f) { f.shapes = "TShapes 1\n" + u8(6) + f64(0) + repeated(u8(0), 3) + u8(9); },
         "it has an edge representation of an unknown kind (9)"},
        {"a vertex point of an unknown kind",
         [&](Crafted& f) { f.shapes = "TShapes 1\n" + u8(7) + repeated(f64(0), 4) + u8(4) + repeated(u8(0), 16); },
         "it has a vertex point of an unknown kind (4)"},
        {"a location of an unknown type", [&](Crafted& f) { f.locations = "Locations 1\n" + u8(3) + i32(0); },
         "location 1 is of an unknown type (3)"},
        {"a location composed of a composed one",
         [&](Crafted& f) {
             // Location 2 is itself composed, location 1 to the power 2. Powers of powers
             // multiply, here to 2000000000, but the reference alone is enough for refusal.
             f.locations = "Locations 3\n" + Simple + u8(2) + i32(1) + i32(2) + i32(0) + u8(2) + i32(2) +
                           i32(1000000000) + i32(0);
         },
         "location 3 is composed of location 2, which is no earlier simple location"},
        {"a location composed of a later one",
         [&](Crafted& f) { f.locations = "Locations 2\n" + u8(2) + i32(2) + i32(1) + i32(0) + Simple; },
         "location 1 is composed of location 2"},
        {"a location to the power 0",
         [&](Crafted& f) { f.locations = "Locations 2\n" + Simple + u8(2) + i32(1) + i32(0) + i32(0); },
         "location 2 raises a location to the power 0"},
        {"a location composed of too many parts",
         [&](Crafted& f) {
             // Every repetition adds two parts, location 1 and the inverse of location 2, so 129
             // of them make 258. The 128 in the limits test make exactly 256.
             f.locations = "Locations 3\n" + Simple + Simple + u8(2) +
                           repeated(i32(1) + i32(1) + i32(2) + i32(-1), 129) + i32(0);
         },
         "location 3 is composed of more than 256 parts"},
        {"curves trimmed more than 64 deep", [&](Crafted& f) { f.curves = "Curves 1\n" + trimmedChain(65); },
         "its geometry nests bases more than 64 deep"},
        {"a surface revolving a curve trimmed 64 deep",
         [&](Crafted& f) { f.surfaces = "Surfaces 1\n" + u8(7) + repeated(f64(0), 6) + trimmedChain(64); },
         "its geometry nests bases more than 64 deep"},
        {"surfaces offset more than 64 deep",
         [&](Crafted& f) { f.surfaces = "Surfaces 1\n" + repeated(u8(11) + f64(0.1), 64) + plane; },
         "its geometry nests bases more than 64 deep"},
        {"shapes nested more than 1000 deep", [&](Crafted& f) { nestCompounds(f, 1001, 1); },
         "its shapes nest more than 1000 deep"},
        {"shapes repeating their parts beyond a walk's end", [&](Crafted& f) { nestCompounds(f, 30, 2); },
         "shape 30, counted with every repetition of its parts, has more than 1000000000 parts"},
        {"a shape holding a later one",
         [&](Crafted& f) {
             // Counted from the end, reference 1 in a table of two is shape 2, while shape 1 is
             // still being read. Shapes may hold only those already read, which also rules out
             // cycles.
             f.shapes = "TShapes 2\n" + repeated(u8(0), 8) + u8(0) + i32(1) + i32(0) + "*" + repeated(u8(0), 8) + "*";
         },
         "it refers to shape 2, where 0 shapes were read"},
        {"a file's shape beyond its table", [&](Crafted& f) { f.root = u8(0) + i32(1) + i32(0); },
         "it refers to shape 0, where 0 shapes were read"},
        {"a shape of an unknown orientation",
         [&](Crafted& f) {
             // The orientation byte precedes the reference number in the record, so it is what the
             // refusal names. Valid orientations are 0 to 3.
             f.shapes = "TShapes 2\n" + repeated(u8(0), 8) + "*" + repeated(u8(0), 8) + u8(4) + i32(1) + i32(0) + "*";
         },
         "it has a shape of an unknown orientation (4)"},
        {"no shape table", [&](Crafted& f) { f.shapes = f.root = ""; }, "it ends early, before its TShapes section"},
        {"no version header", [&](Crafted& f) { f.header = "\nOpen CASCADE Topology V5\n"; },
         "it does not begin as a shape file of a known version"},
        {"a header line longer than the reader's", [&](Crafted& f) { f.header = std::string(120, 'x') + f.header; },
         "its header has a line longer than a shape file's"},
    };
    for (const auto& [name, damage, reason] : cases) {
        SCOPED_TRACE(name);
        // Every case starts from a fresh sound file, so no damage carries over and the one change
        // explains the refusal.
        Crafted file;
        damage(file);
        const ShapeFileVerdict verdict = check(file.bytes());
        EXPECT_FALSE(verdict.sound);
        EXPECT_NE(verdict.reason.find(reason), std::string::npos) << verdict.reason;
    }
}

// What the reader still takes: the limits themselves, and headings it
// compares as C text or only for holding the name.
TEST(ShapeFileCheck, TheLimitsAndHeadingsTheReaderTakes_AreSound)
{
    Crafted headings;
    // The length 5 has to be given, since a string made from the bare literal would stop at the
    // leading zero byte and be empty.
    headings.curves = "Curves" + std::string("\0junk", 5) + " 0\n";
    headings.polygons3d = "xPolygon3Dx 0\n";
    Crafted curves;
    curves.curves = "Curves 1\n" + trimmedChain(64);
    Crafted surfaces;
    // The revolved surface is one level and its curve 63, which makes exactly 64. The same surface
    // over 64 levels is refused above.
    surfaces.surfaces = "Surfaces 1\n" + u8(7) + repeated(f64(0), 6) + trimmedChain(63);
    Crafted locations;
    locations.locations =
        "Locations 3\n" + Simple + Simple + u8(2) + repeated(i32(1) + i32(1) + i32(2) + i32(-1), 128) + i32(0);
    Crafted header;
    // A line of 99 characters before the version line still fits, where the 120 of the damaged
    // case do not.
    header.header = std::string(99, 'x') + header.header;
    Crafted deepShapes;
    nestCompounds(deepShapes, 1000, 1);
    Crafted repeatedParts;
    // Doubling at each of 29 levels gives 2^29 - 1 = 536870911 shapes counted with repetition,
    // under the limit of 1000000000. One level more gives 1073741823 and is refused above.
    nestCompounds(repeatedParts, 29, 2);
    // The untouched Crafted goes first: the damaged cases prove something only if the file they
    // start from is sound.
    for (const Crafted& file : {Crafted(), headings, curves, surfaces, locations, header, deepShapes, repeatedParts}) {
        const std::string bytes = file.bytes();
        const ShapeFileVerdict verdict = check(bytes);
        EXPECT_TRUE(verdict.sound) << verdict.reason;
        EXPECT_EQ(verdict.offset, bytes.size());
    }
}

// The count check is the fast first gate: a face repeated past what any real
// part holds is refused before a child runs, and the limit itself passes.
TEST(ShapeFileCheck, FacesCountedWithRepetition_AreHeldAgainstTheLimit)
{
    // Neighbouring values pin the limit from both sides. The cube of 215 is 9938375, under
    // 10000000, and the cube of 216 is 10077696, over it.
    for (const auto& [times, sound] : {std::pair{215, true}, {216, false}}) {
        SCOPED_TRACE(times);
        std::istringstream stream(korvelle::test::RepeatedFacesFinding(times), std::ios::binary);
        const ShapeFileVerdict verdict = checkShapeFile(stream);
        EXPECT_EQ(verdict.sound, sound) << verdict.reason;
        if (!sound)
            EXPECT_EQ(verdict.reason,
                      "shape 4, counted with every repetition of its faces, has more than 10000000 faces");
    }
}

// Unlike the crafted cases, these compare the whole message and the exact offset, so rewording a
// message or changing where the walk stops must be matched here. A sound file has an empty reason.
TEST(ShapeFileCheck, TheFindingsOfTheFuzzer_AreRefusedWhenTheyAskForMoreThanTheyHold)
{
    const struct
    {
        const char* file;
        bool sound;
        const char* reason;
        std::size_t offset;
    } findings[] = {
        // The node count of the first polygon is the text of the next heading.
        {"huge-polygon-count.brep", false, "it asks for 1718777171 polygon nodes but holds only 165 more bytes", 0xa7},
        {"huge-triangulation-count.brep", false,
         "it asks for 1750291466 triangulation nodes but holds only 3113 more bytes", 2124},
        // Well formed: its NaN trim is for the guarded reader to stop.
        {"nan-trim-parameter.brep", true, "", 465},
    };
    for (const auto& [file, sound, reason, offset] : findings) {
        SCOPED_TRACE(file);
        const ShapeFileVerdict verdict = check(fileBytes(FuzzFolder / "findings" / "shape_read" / file));
        EXPECT_EQ(verdict.sound, sound);
        EXPECT_EQ(verdict.reason, reason);
        EXPECT_EQ(verdict.offset, offset);
    }
}

// Cuts each file at every length from zero to one byte short. The file's shape comes last, so even
// the longest cut leaves a record incomplete. The work grows with the square of the file size,
// which calls for small files.
TEST(ShapeFileCheck, EveryTruncationOfAFile_IsRefused)
{
    const std::string seed = fileBytes(FuzzFolder / "corpus" / "shape_read" / "edge.brep");
    const std::string cylinder = written(meshed(BRepPrimAPI_MakeCylinder(1, 2).Shape(), true), 4, true, true);
    // The three cover a file from disk, a version 4 file with triangles and normals, and a version
    // 2 file with vertex points.
    for (const std::string& bytes : {seed, cylinder, written(vertexPoints(), 2, true, false)}) {
        // The whole file must pass first, or refusing its cuts would show nothing.
        ASSERT_TRUE(check(bytes).sound);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const ShapeFileVerdict verdict = check(bytes.substr(0, size));
            ASSERT_FALSE(verdict.sound) << "cut at " << size << " of " << bytes.size();
        }
    }
}

} // namespace
} // namespace layouttest
