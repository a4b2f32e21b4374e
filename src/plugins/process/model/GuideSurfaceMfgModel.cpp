/*
 * Lays curves on a flat guide face beside the picked faces, cuts them to a picked boundary and
 * projects them onto the picked faces. A change of faces, direction or drive settings runs
 * updateDriveCurves, which builds guideFace, then driveCurves, then trimmedCurves, each from the
 * one before. preview and create project trimmedCurves into projectedEdges and shapes.
 * nearestFaceHit reads targetFaces, so buildProjectedCurves has to fill that list before it
 * projects a curve.
 */
#include "plugins/process/model/GuideSurfaceMfgModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/GuideTrim.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/GeometryUtils.h"
#include "geometry/IsoparametricCurvesGenerator.h"
#include "geometry/Mesh.h"
#include "geometry/MfgVectors.h"
#include "geometry/PointList.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/EdgeMfgShape.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <limits>
#include <stdexcept>

namespace plugin::process {

namespace {

using GuideIsoType = vtl::gui::IsoDirectionOrderModel::IsoType;

bool Negative(GuideIsoType type) { return type == GuideIsoType::NegativeU || type == GuideIsoType::NegativeV; }

TopoDS_Edge InterpolateEdge(const std::vector<gp_Pnt>& points)
{
    // A curve needs two points; a projection that kept fewer ends here with an exception.
    if (points.size() < 2)
        throw std::runtime_error("Interpolation failed");
    const Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, int(points.size()));
    // The OCCT array counts from 1, so point 0 goes to index 1.
    for (std::size_t i = 0; i < points.size(); ++i)
        array->SetValue(int(i) + 1, points[i]);
    // Standard_False asks for an open curve, not a periodic one; 1e-5 is the distance below which
    // neighbouring points count as coincident.
    GeomAPI_Interpolate interpolation(array, Standard_False, 1e-5);
    interpolation.Perform();
    if (!interpolation.IsDone())
        throw std::runtime_error("Interpolation failed");
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(interpolation.Curve()).Edge();
    vtl::geometry::GenerateMesh(edge, 0, 0);
    return edge;
}

} // namespace

GuideSurfaceMfgModel::GuideSurfaceMfgModel(QObject* parent) : QObject(parent)
{
    connect(&faces, &vtl::gui::FaceSelectionModel::faceChanged, this, &GuideSurfaceMfgModel::refresh);
    connect(&isoDirectionOrder, &vtl::gui::IsoDirectionOrderModel::paramsChanged, this,
            &GuideSurfaceMfgModel::refresh);
    connect(&driveSettings, &vtl::gui::DriveSettingsModel::regenerateProcessCurve, this,
            &GuideSurfaceMfgModel::refresh);
    connect(&trimBoundary, &vtl::gui::TrimBoundaryModel::pointsChanged, this,
            &GuideSurfaceMfgModel::refreshBoundary);
}

GuideSurfaceMfgModel::~GuideSurfaceMfgModel()
{
    // The member models are destroyed after this body has run, while the QObject base still
    // exists. A signal sent by one of them at that stage would otherwise call a slot on a
    // half-destroyed object.
    disconnect(&faces, nullptr, this, nullptr);
    disconnect(&isoDirectionOrder, nullptr, this, nullptr);
    disconnect(&driveSettings, nullptr, this, nullptr);
    disconnect(&trimBoundary, nullptr, this, nullptr);
    // The scene is reached through a global accessor and outlives this model, so whatever was
    // drawn has to be taken out here.
    PreviewScene& scene = PreviewScene::Get();
    scene.removePreviewCurves();
    scene.removePreviewFaces();
    scene.removePolylines();
}

// Counts the pieces left after trimming, not the curves generated: a drive curve that the boundary
// cuts in two counts as two.
unsigned GuideSurfaceMfgModel::getDriveCurveCount() const
{
    unsigned count = 0;
    for (const auto& group : trimmedCurves)
        count += unsigned(group.size());
    return count;
}

void GuideSurfaceMfgModel::setDrivePlaneNormal(PlaneNormal normal)
{
    drivePlaneNormal = normal;
    refresh();
}

void GuideSurfaceMfgModel::refresh()
{
    // Qt does not support exceptions that leave a slot, so failures are turned into a report here.
    try {
        updateDriveCurves();
    } catch (const std::exception& error) {
        ReportFailure(tr("The guide surface curves could not be made: %1").arg(QString::fromUtf8(error.what())));
    }
}

void GuideSurfaceMfgModel::refreshBoundary()
{
    try {
        onTrimBoundaryChanged();
    } catch (const std::exception& error) {
        ReportFailure(tr("The guide surface curves could not be trimmed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// The face lies on the box's maximum side along the chosen axis, with its normal pointing away
// from the box. projectionDirection has to stay the opposite of that normal, or the projected
// lines would miss the picked faces.
TopoDS_Face GuideSurfaceMfgModel::makeGuideFace(const Bnd_Box& box, PlaneNormal normal) const
{
    double xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
    // The plane's parameters are the coordinates of the two other axes.
    gp_Pln plane;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    switch (normal) {
    case PlaneNormal::X:
        plane = gp_Pln(gp_Ax3(gp_Pnt(xMax, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)));
        u0 = yMin, u1 = yMax, v0 = zMin, v1 = zMax;
        break;
    case PlaneNormal::Y:
        // The v axis is the normal crossed with the u axis, here Y x Z = X. That is why u takes
        // the z range and v the x range; swapping them would turn the rectangle.
        plane = gp_Pln(gp_Ax3(gp_Pnt(0, yMax, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)));
        u0 = zMin, u1 = zMax, v0 = xMin, v1 = xMax;
        break;
    case PlaneNormal::Z:
        plane = gp_Pln(gp_Ax3(gp_Pnt(0, 0, zMax), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
        u0 = xMin, u1 = xMax, v0 = yMin, v1 = yMax;
        break;
    default:
        throw std::logic_error("wrong normal");
    }
    BRepBuilderAPI_MakeFace make(plane, u0, u1, v0, v1);
    if (!make.IsDone())
        throw std::runtime_error("make face failed");
    return make.Face();
}

gp_Dir GuideSurfaceMfgModel::projectionDirection() const
{
    switch (drivePlaneNormal) {
    case PlaneNormal::X: return gp_Dir(-1, 0, 0);
    case PlaneNormal::Y: return gp_Dir(0, -1, 0);
    default: return gp_Dir(0, 0, -1);
    }
}

void GuideSurfaceMfgModel::updateDriveCurves()
{
    // Cleared before anything can return or throw, so that no curves of an earlier selection
    // remain when there are no faces or the build fails.
    driveCurves.clear();
    trimmedCurves.clear();
    PreviewScene& scene = PreviewScene::Get();
    scene.removePreviewCurves();
    scene.removePreviewFaces();
    if (faces.rowCount() == 0)
        return;
    OccCall([&] {
        Bnd_Box box;
        for (const auto& picked : faces.getFaces())
            BRepBndLib::Add(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex), box, true);
        // The margin holds the guide face 5 off the picked faces and lets it reach 5 past their
        // sides. Faces whose box ends at z = 20 get a Z guide face at z = 25.
        box.Enlarge(5.0);
        guideFace = makeGuideFace(box, drivePlaneNormal);
        vtl::geometry::GenerateMesh(guideFace, 0, 0);
        const unsigned partId = faces.getPartId();
        scene.previewFace(guideFace, partId);

        const GuideIsoType direction = isoDirectionOrder.getDirection();
        const GuideIsoType order = isoDirectionOrder.getOrder();
        vtl::geometry::MachiningRange whole;
        const vtl::geometry::IsoparametricCurvesGenerator generator(
            vtl::geometry::BodyFace(0, 0), guideFace, vtl::gui::IsoDirectionOrderModel::IsU(direction),
            Negative(direction), Negative(order), whole,
            driveSettings.getStepoverType() == vtl::gui::DriveSettingsModel::StepoverType::Number,
            driveSettings.getStepover(),
            driveSettings.getMotionPattern() == vtl::gui::DriveSettingsModel::MotionPattern::ZigZag);
        generator.generate(driveCurves);
        if (driveCurves.empty())
            return;
        // Intersects the boundary with guideFace and reads driveCurves, so both have to be up to
        // date by now.
        trimDriveCurves();
        if (trimmedCurves.empty())
            return;
        auto points = std::make_unique<vtl::geometry::PointList>();
        for (const auto& group : trimmedCurves)
            for (const auto& curve : group)
                points->push_back(vtl::geometry::GetParameterCurvePoints(curve.curve, curve.first, curve.last));
        const auto& lead = trimmedCurves.front().front();
        gp_Pnt p;
        gp_Vec tangent;
        lead.curve.D1(lead.first, p, tangent);
        // D1 gives the tangent towards rising parameters, which is the wrong way for a negative
        // direction.
        if (Negative(direction))
            tangent.Reverse();
        scene.addPreviewCurvesWithDirection(
            partId, std::move(points),
            vtl::rob::Vec3Template<float>(float(tangent.X()), float(tangent.Y()), float(tangent.Z())));
    });
}

void GuideSurfaceMfgModel::onTrimBoundaryChanged()
{
    PreviewScene& scene = PreviewScene::Get();
    // Comes before the part test, so the old loop also disappears when no part is selected any
    // more.
    scene.removePolylines();
    const unsigned partId = faces.getPartId();
    if (partId == 0)
        return;
    const auto& points = trimBoundary.getPoints();
    // Two picks are enough to draw a line, though trimming starts at three.
    if (points.size() >= 2) {
        // World points under the scene root draw the loop through the picks.
        const auto partPose = vtl::physics::GetWorldPose(partId);
        std::vector<vtl::rob::PosTemplate<float>> loop;
        for (const auto& point : points) {
            const auto inWorld = partPose * vtl::rob::PosTemplate<double>(point[0], point[1], point[2]);
            loop.emplace_back(float(inWorld.x), float(inWorld.y), float(inWorld.z));
        }
        // Repeating the first point closes the loop: picks A, B, C are drawn as A, B, C, A.
        loop.push_back(loop.front());
        scene.drawPolylines({loop}, 0);
    }
    // Also runs with too few points, so that removing a pick brings the uncut curves back.
    updateDriveCurves();
}

// Appends to trimmedCurves, so the caller must have emptied it first.
void GuideSurfaceMfgModel::trimDriveCurves()
{
    const auto& points = trimBoundary.getPoints();
    // Fewer than three points enclose no area, so the curves are kept whole.
    if (points.size() < 3) {
        trimmedCurves = driveCurves;
        return;
    }
    // The boundary in the guide face's parameters.
    std::vector<gp_Pnt2d> polygon;
    IntCurvesFace_Intersector intersector(guideFace, 1e-4, Standard_True, Standard_True);
    // The picks lie on the part's side of the guide face, so the search runs against the
    // projection direction.
    const gp_Dir towardsGuide = projectionDirection().Reversed();
    for (const auto& point : points) {
        intersector.Perform(gp_Lin(gp_Pnt(point[0], point[1], point[2]), towardsGuide), 0, 1000);
        if (!intersector.IsDone())
            throw std::logic_error("Projecting boundary point to guide plane failed");
        // A pick whose line misses the guide face is left out and the polygon joins its
        // neighbours: five picks with one miss give four corners.
        if (intersector.NbPnt() > 0)
            polygon.emplace_back(intersector.UParameter(1), intersector.VParameter(1));
    }
    if (polygon.size() < 3) {
        trimmedCurves = driveCurves;
        return;
    }
    for (const auto& group : driveCurves) {
        std::vector<vtl::geometry::IsoCurve> kept;
        for (const auto& curve : group)
            for (auto& piece : TrimIsoCurve(curve, polygon))
                kept.push_back(std::move(piece));
        // Groups with nothing left are dropped; updateDriveCurves relies on this when it takes the
        // first curve of the first group.
        if (!kept.empty())
            trimmedCurves.push_back(std::move(kept));
    }
}

// The parameter along the line is the distance from its origin, because a gp_Dir has unit length.
// With hits at 12 and 30 the point at 12 wins, so the surface nearest the guide face hides those
// behind it. Hits further away than 1000 are not found.
std::optional<gp_Pnt> GuideSurfaceMfgModel::nearestFaceHit(const gp_Lin& line) const
{
    double best = std::numeric_limits<double>::max();
    std::optional<gp_Pnt> hit;
    for (const TopoDS_Face& face : targetFaces) {
        IntCurvesFace_Intersector intersector(face, 1e-4, Standard_True, Standard_True);
        intersector.Perform(line, 0, 1000);
        // A face that cannot be intersected is passed over, and the other faces can still supply
        // the hit.
        if (!intersector.IsDone())
            continue;
        for (int i = 1; i <= intersector.NbPnt(); ++i)
            if (intersector.WParameter(i) < best) {
                best = intersector.WParameter(i);
                hit = intersector.Pnt(i);
            }
    }
    return hit;
}

bool GuideSurfaceMfgModel::hits(const vtl::geometry::IsoCurve& curve, double u) const
{
    return nearestFaceHit(gp_Lin(curve.curve.Value(u), projectionDirection())).has_value();
}

// Finds where the curve starts to lie over the picked faces, seen from one end. It tests 21 evenly
// spaced parameters from that end, then narrows down the gap before the first hit; no value means
// that none of the 21 hit.
std::optional<double> GuideSurfaceMfgModel::findHit(const vtl::geometry::IsoCurve& curve, bool fromFirst) const
{
    const double first = curve.first, last = curve.last;
    // This weighting gives exactly first at i = 0 and exactly last at i = 20, with no rounding
    // drift at the ends.
    const auto sample = [&](int i) { return first * (1 - i / 20.0) + last * (i / 20.0); };
    for (int k = 0; k <= 20; ++k) {
        const int i = fromFirst ? k : 20 - k;
        const double u = sample(i);
        if (!hits(curve, u))
            continue;
        // The end itself hits, so there is no earlier sample to search towards.
        if (k == 0)
            return u;
        // Halve the gap to the sample before, which missed.
        double hit = u;
        double miss = fromFirst ? u - (last - first) / 20 : u + (last - first) / 20;
        // The limit is in curve parameters. For a range of 0 to 10 the samples are 0.5 apart, and
        // six halvings bring the gap to about 0.008.
        while (std::abs(hit - miss) > 0.01) {
            const double mid = (hit + miss) / 2;
            (hits(curve, mid) ? hit : miss) = mid;
        }
        // Returns the side that was tested as a hit, so a projection from this parameter finds a
        // face.
        return hit;
    }
    return std::nullopt;
}

// No value means the curve misses the faces and can be skipped, whereas a failed interpolation
// throws and ends the whole build.
std::optional<TopoDS_Edge> GuideSurfaceMfgModel::projectDriveCurve(const vtl::geometry::IsoCurve& curve) const
{
    const auto u0 = findHit(curve, true);
    if (!u0)
        return std::nullopt;
    const auto u1 = findHit(curve, false);
    if (!u1)
        return std::nullopt;
    std::vector<gp_Pnt> points;
    for (int i = 0; i <= 40; ++i) {
        const double u = *u0 * (1 - i / 40.0) + *u1 * (i / 40.0);
        // Samples that miss, for example over a hole between the two ends, are left out, and the
        // interpolated curve spans the gap.
        if (const auto hit = nearestFaceHit(gp_Lin(curve.curve.Value(u), projectionDirection())))
            points.push_back(*hit);
    }
    return InterpolateEdge(points);
}

void GuideSurfaceMfgModel::buildProjectedCurves()
{
    projectedEdges.clear();
    shapes.clear();
    targetFaces.clear();
    for (const auto& picked : faces.getFaces())
        targetFaces.push_back(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex));
    OccCall([&] {
        for (const auto& group : trimmedCurves) {
            std::vector<vtl::geometry::MfgVectors> vectors;
            for (const auto& curve : group) {
                const auto edge = projectDriveCurve(curve);
                if (!edge)
                    continue;
                projectedEdges.push_back(*edge);
                vectors.emplace_back().generate(*edge, targetFaces);
            }
            // One shape is made for each group, while projectedEdges is a flat list: two groups of
            // three curves that all hit give two shapes and six edges.
            shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(std::move(vectors), faces.getPartId()));
        }
    });
}

void GuideSurfaceMfgModel::preview()
{
    try {
        PreviewScene& scene = PreviewScene::Get();
        // The guide face and its curves make way for the projected edges.
        scene.removePreviewCurves();
        scene.removePreviewFaces();
        buildProjectedCurves();
        // The edges are in the part's coordinates, so the part's world pose goes along to place
        // them.
        scene.previewEdges(projectedEdges,
                           vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(faces.getPartId())));
    } catch (const std::exception& error) {
        ReportFailure(tr("The guide surface curves could not be projected: %1").arg(QString::fromUtf8(error.what())));
    }
}

void GuideSurfaceMfgModel::create(int)
{
    // No operation kind holds guide-surface curves yet: the pane keeps
    // "Create" disabled, and this only computes them.
    try {
        // Fills projectedEdges and shapes as preview does, but leaves the scene as it is.
        buildProjectedCurves();
        sdf::SdfManager::GenerateNextId();
    } catch (const std::exception& error) {
        ReportFailure(tr("The guide surface curves could not be projected: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace plugin::process

#include "moc_GuideSurfaceMfgModel.cpp"
