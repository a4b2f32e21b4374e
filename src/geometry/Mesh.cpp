/*
 * Triangulates shapes and stores the result on their faces and edges. GenerateMesh derives an
 * absolute deflection from the shape's size, meshes the whole shape, then has
 * RecoverFaceTriangulations retry each face left without triangles by increasingly rough means.
 * GenerateMeshForShapeEdges takes the same path edge by edge, while MeshForDisplay uses fixed
 * factors and neither the settings nor the recovery. A deflection of 0 means the process-wide
 * value set by Init, which is shared under a mutex.
 */
#include "geometry/Mesh.h"

#include "geometry/MeshDetail.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Surface.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <locale>
#include <mutex>
#include <numbers>
#include <sstream>
#include <string>
#include <unordered_set>

namespace vtl::geometry {

namespace {

struct Settings
{
    std::mutex mutex;
    GeometrySettings values;
};

// A function-local static is built on first use, so the settings exist even for a caller that runs
// before Init.
Settings& settings()
{
    static Settings instance;
    return instance;
}

// Deflection is an absolute length and angle is in radians. AllowQualityDecrease lets a coarser
// request replace a finer triangulation the shape already carries.
IMeshTools_Parameters meshParams(double deflection, double angle)
{
    IMeshTools_Parameters params;
    params.Deflection = deflection;
    params.Angle = angle;
    params.Relative = false;
    params.InParallel = false;
    params.AllowQualityDecrease = true;
    return params;
}

bool hasTriangulation(const TopoDS_Face& face)
{
    TopLoc_Location location;
    return !BRep_Tool::Triangulation(face, location).IsNull();
}

// "%.6g" without the C library's locale.
std::string general6(double value)
{
    std::ostringstream out;
    // Keeps the decimal point a point even if the program has set another global C++ locale.
    out.imbue(std::locale::classic());
    out.precision(6);
    out << value;
    return out.str();
}

// Gives an unbounded surface direction a finite extent of 100: both ends infinite become -50 to
// 50, an infinite low end with high 20 becomes -80 to 20, and low 5 with an infinite high end
// becomes 5 to 105. Finite ranges stay as they are.
void clampRange(double& low, double& high)
{
    const bool lowInfinite = Precision::IsInfinite(low);
    const bool highInfinite = Precision::IsInfinite(high);
    if (lowInfinite && highInfinite) {
        low = -50.0;
        high = 50.0;
    } else if (lowInfinite) {
        low = high - 100.0;
    } else if (highInfinite) {
        high = low + 100.0;
    }
}

// Meshes a repaired copy and stores its triangles on the original face, so the shape's topology
// stays unchanged. The face is const here, but the triangulation lives in the TShape it shares
// with its copies and is replaced there.
bool repairByShapeFix(const TopoDS_Face& face, double deflection, double angle)
{
    ShapeFix_Face fix(face);
    fix.SetPrecision(1e-6);
    fix.SetMaxTolerance(1.0);
    fix.FixOrientation();
    fix.FixMissingSeam();
    fix.FixPeriodicDegenerated();
    fix.Perform();
    TopoDS_Face fixed = fix.Face();
    if (fixed.IsNull())
        return false;
    // The copy takes the original's placement, so that its triangulation, which is kept in local
    // coordinates, also fits the original face.
    fixed.Location(face.Location(), false);
    BRepMesh_IncrementalMesh(fixed, meshParams(deflection, angle));
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(fixed, location);
    if (triangulation.IsNull())
        return false;
    BRep_Builder().UpdateFace(face, triangulation, true);
    return true;
}

// Last resort: meshes the bare surface over the face's UV rectangle and stores that on the face.
// The wires play no part, so holes and trimmed corners are covered by triangles. reason is written
// only when false is returned.
bool repairBySurfaceRebuild(const TopoDS_Face& face, double deflection, double angle, std::string& reason)
{
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    try {
        BRepAdaptor_Surface adaptor(face, true);
        umin = adaptor.FirstUParameter();
        umax = adaptor.LastUParameter();
        vmin = adaptor.FirstVParameter();
        vmax = adaptor.LastVParameter();
    } catch (const Standard_Failure&) {
        reason = "surface adaptor failed";
        return false;
    }
    double u0 = umin, u1 = umax, v0 = vmin, v1 = vmax;
    clampRange(u0, u1);
    clampRange(v0, v1);
    TopLoc_Location location;
    // With the location returned separately, the surface stays in local coordinates; the patch
    // built from it has no placement, and its triangles match the frame in which the face stores
    // its own.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull()) {
        reason = "null surface";
        return false;
    }
    if (u0 >= u1 || v0 >= v1) {
        // The message shows the bounds before clamping, so an infinite range stays visible in the
        // log.
        reason = "degenerate UV range (u [" + general6(umin) + "," + general6(umax) + "], v [" + general6(vmin) + ","
                 + general6(vmax) + "])";
        return false;
    }
    BRepBuilderAPI_MakeFace make(surface, u0, u1, v0, v1, Precision::Confusion());
    if (!make.IsDone()) {
        reason = "MakeFace failed";
        return false;
    }
    TopoDS_Face patch = make.Face();
    patch.Orientation(face.Orientation());
    // The angle is capped at 0.1 radians, about 5.7 degrees, however coarse the requested one is.
    BRepMesh_IncrementalMesh(patch, meshParams(deflection, std::min(angle, 0.1)));
    TopLoc_Location patchLocation;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(patch, patchLocation);
    if (triangulation.IsNull()) {
        reason = "rebuilt patch has no triangulation";
        return false;
    }
    BRep_Builder().UpdateFace(face, triangulation, true);
    return true;
}

} // namespace

void detail::RecoverFaceTriangulations(const TopoDS_Shape& shape, double deflection, double angle)
{
    auto& log = vtl::AppLogger::inst();
    std::unordered_set<const void*> visited;
    int faceIdx = 0;
    int recovered = 0;
    int failed = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        ++faceIdx;
        const TopoDS_Face face = TopoDS::Face(it.Current());
        // Triangulations belong to the TShape, so a face placed several times needs one attempt
        // only. faceIdx still counts the repeats, which makes the logged number the face's
        // position in the exploration.
        if (!visited.insert(face.TShape().get()).second)
            continue;
        if (hasTriangulation(face))
            continue;

        BRepMesh_IncrementalMesh solo(face, meshParams(deflection, angle));
        const int soloStatus = solo.GetStatusFlags();
        if (hasTriangulation(face)) {
            log.warn(common::format("Face {} failed to mesh with the whole shape, recovered by solo remesh", faceIdx));
            ++recovered;
            continue;
        }
        if (face.Orientation() == TopAbs_INTERNAL || face.Orientation() == TopAbs_EXTERNAL) {
            // The copy shares its TShape with the original, so triangles made for the forward copy
            // are found by testing the original face.
            TopoDS_Face forward = face;
            forward.Orientation(TopAbs_FORWARD);
            BRepMesh_IncrementalMesh(forward, meshParams(deflection, angle));
            if (hasTriangulation(face)) {
                log.warn(common::format("Face {} is INTERNAL/EXTERNAL, recovered by FORWARD remesh", faceIdx));
                ++recovered;
                continue;
            }
        }
        bool repaired = repairByShapeFix(face, deflection, angle);
        if (repaired)
            log.warn(common::format("Face {} recovered by ShapeFix_Face + remesh", faceIdx));
        std::string rebuildReason = "not attempted";
        if (!repaired) {
            repaired = repairBySurfaceRebuild(face, deflection, angle, rebuildReason);
            if (repaired)
                log.warn(common::format("Face {} recovered by surface rebuild (untrimmed UV patch)", faceIdx));
        }
        if (repaired) {
            ++recovered;
        } else {
            ++failed;
            log.error(common::format(
                "{} has no triangulation even after repair (solo remesh status {}, surface rebuild: {}), it will be "
                "missing in rendering",
                detail::DescribeFace(face, faceIdx), soloStatus, rebuildReason));
        }
    }
    if (failed > 0)
        log.error(common::format("{} faces failed to mesh in this shape ({} recovered)", failed, recovered));
}

namespace {

// An empty shape has deflection 0 and is left unmeshed, as is one so small that its deflection
// falls below 1e-5. The angle arrives in degrees: 18 becomes about 0.314 radians.
void generateMesh(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection)
{
    const double deflection = detail::MeshDeflection(shape, linearDeflection);
    if (deflection < 1e-5)
        return;
    const double degrees = angularDeflection == 0.0 ? CurrentSettings().angularDeflection : angularDeflection;
    const double angle = degrees / 180.0 * std::numbers::pi_v<double>;
    BRepMesh_IncrementalMesh(shape, meshParams(deflection, angle));
    detail::RecoverFaceTriangulations(shape, deflection, angle);
}

} // namespace

namespace detail {

std::string OrientationName(int orientation)
{
    switch (orientation) {
    case TopAbs_FORWARD:
        return "FORWARD";
    case TopAbs_REVERSED:
        return "REVERSED";
    case TopAbs_INTERNAL:
        return "INTERNAL";
    case TopAbs_EXTERNAL:
        return "EXTERNAL";
    default:
        return "OTHER";
    }
}

// Edges are counted wire by wire without removing repeats, so a seam edge used twice in a wire
// counts twice.
std::string DescribeFace(const TopoDS_Face& face, int index)
{
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const std::string surfaceName = surface.IsNull() ? "null" : surface->DynamicType()->Name();
    int wires = 0;
    int edges = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        ++wires;
        for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next())
            ++edges;
    }
    return common::format("Face {} (surface {}, orient {}, tolerance {}, {} wires, {} edges)", index, surfaceName,
                          OrientationName(face.Orientation()), BRep_Tool::Tolerance(face), wires, edges);
}

// A third of the summed box sides, taken as a percentage and scaled by the factor. A box of 100 x
// 200 x 300 gives 600 / 300 = 2, and a factor of 0.5 makes that 1.
double MeshDeflection(const TopoDS_Shape& shape, double linearDeflection)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, true);
    // Has to come before Get, which throws on a void box.
    if (box.IsVoid())
        return 0.0;
    // Get widens the box by its gap; zeroing it keeps that margin out of the deflection.
    box.SetGap(0.0);
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    const double k = linearDeflection == 0.0 ? CurrentSettings().linearDeflection : linearDeflection;
    return ((xmax - xmin) + (ymax - ymin) + (zmax - zmin)) / 300.0 * k;
}

// The map compares TShape and location but not orientation, so an edge shared by two faces is
// listed once, as first met. Order follows the exploration.
std::vector<TopoDS_Shape> DistinctEdges(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> edges;
    TopTools_MapOfShape edgeSet;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
        if (edgeSet.Add(it.Current()))
            edges.push_back(it.Current());
    }
    return edges;
}

} // namespace detail

void Init(const GeometrySettings& values)
{
    std::lock_guard lock(settings().mutex);
    settings().values = values;
}

// Returns a copy made under the lock, so callers never hold a reference that Init could change.
GeometrySettings CurrentSettings()
{
    std::lock_guard lock(settings().mutex);
    return settings().values;
}

void GenerateMesh(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection)
{
    detail::occGuard([&] { generateMesh(shape, linearDeflection, angularDeflection); });
}

// Each edge is meshed as a shape of its own, so its deflection follows its own box and a short
// edge gets a finer division than a long one.
void GenerateMeshForShapeEdges(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection)
{
    detail::occGuard([&] {
        for (const TopoDS_Shape& edge : detail::DistinctEdges(shape))
            generateMesh(edge, linearDeflection, angularDeflection);
    });
}

// The deflection is 0.2 percent of the box diagonal but at least 0.01: a diagonal of 500 gives 1,
// a diagonal of 2 gives 0.01. An empty box counts as size 1. The angle 0.35 is in radians, about
// 20 degrees.
void MeshForDisplay(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
    BRepMesh_IncrementalMesh(shape, std::max(0.01, size * 0.002), false, 0.35, false);
}

} // namespace vtl::geometry
