/*
 * Feeds picked faces, optional drive edges and the page's numbers to a contour offset builder and
 * turns the resulting paths into polyline shapes. createMfgShapes is the centre: it makes a new
 * builder, samples the drive edges into polylines, runs the calculation and copies the path points
 * out. The preview calls it and draws the same shapes, so both show one calculation's result.
 * createProcessParams and loadOperation carry the settings to and from the stored operation.
 */
#include "plugins/process/model/ContourOffsetMfgModel.h"

#include "plugins/process/model/PreviewScene.h"

#include "broker/SignalBroker.h"
#include "cadcam/ToolPath.h"
#include "common/AppLogger.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "task/MfgShape.h"
#include "task/ProcessParams.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_TangentialDeflection.hxx>

#include <exception>
#include <string>

namespace plugin::process {

ContourOffsetMfgModel::ContourOffsetMfgModel()
{
    connect(&faces, &vtl::gui::FaceSelectionModel::faceChanged, this, &MfgModel::generateEnabledChanged);
}

ContourOffsetMfgModel::~ContourOffsetMfgModel()
{
    // The member faces is destroyed only after this body, so the connection is cut first; a signal
    // sent during its destruction would otherwise reach a model that is already partly gone.
    disconnect(&faces, nullptr, this, nullptr);
    PreviewScene::Get().removePolylines();
}

void ContourOffsetMfgModel::setStepover(double value)
{
    if (value == stepover)
        return;
    stepover = value;
    // isGenerateEnabled depends on the stepover, so its listeners have to be told as well.
    emit generateEnabledChanged();
}

bool ContourOffsetMfgModel::isGenerateEnabled() const { return faces.getFaceNumber() != 0 && stepover > 0; }

void ContourOffsetMfgModel::addDriveCurves(vtl::process::ContourOffsetBuilder& target)
{
    using Point = cadcam::G3dPolyLine<double>::Point;
    const unsigned partId = faces.getPartId();
    for (const vtl::gui::EdgeData& entry : driveEdges.edges) {
        const BRepAdaptor_Curve curve(entry.edge);
        // The points follow the curve's bending: at most 1 radian of turn and a tenth of the
        // stepover in deviation, so a stepover of 5 allows 0.5. At least two points result, which
        // is enough for a straight edge.
        const GCPnts_TangentialDeflection samples(curve, curve.FirstParameter(), curve.LastParameter(), 1.0,
                                                  0.1 * stepover, 2, 1e-6, 0.001);
        // An edge of a curve body is given in the world; the kernel works in
        // the frame of the faces' part.
        const bool inPartFrame = !entry.faceIndex.has_value();
        vtl::rob::PoseTemplate<double> toPart;
        if (inPartFrame) {
            toPart = vtl::physics::GetWorldPose(partId).inverse() * vtl::physics::GetWorldPose(entry.bodyId);
            // This is a setting of the whole builder: one such edge switches it on for all drive
            // curves of the calculation.
            target.setShouldUsePathByPlane(true);
        }
        auto polyline = std::make_shared<cadcam::G3dPolyLine<double>>();
        const int n = samples.NbPoints();
        for (int k = 1; k <= n; ++k) {
            // A reversed entry is read from the last sample to the first; with n = 5, k = 1 takes
            // sample 5. Sample numbers start at 1.
            const gp_Pnt p = curve.Value(samples.Parameter(entry.reversed ? n + 1 - k : k));
            if (inPartFrame) {
                const auto q = toPart * vtl::rob::PosTemplate<double>(p.X(), p.Y(), p.Z());
                polyline->AddPoint(Point(q.x, q.y, q.z));
            } else {
                polyline->AddPoint(Point(p.X(), p.Y(), p.Z()));
            }
        }
        // The curve adaptor ignores the edge's orientation, so it is applied here. It comes on top
        // of the entry's own flag, and the two together cancel out.
        if (entry.edge.Orientation() == TopAbs_REVERSED)
            polyline->Reverse();
        if (polyline->GetPointCount() > 0)
            driveCurves.push_back(std::move(polyline));
    }
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> ContourOffsetMfgModel::createMfgShapes()
{
    const unsigned partId = faces.getPartId();
    // The builder and the drive curves are members so that the getters can show the last
    // calculation. Each call replaces the builder, so a pointer from getBuilder is valid only
    // until the next one.
    builder = std::make_unique<vtl::process::ContourOffsetBuilder>();
    driveCurves.clear();
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    try {
        for (const auto& face : faces.getFaces())
            builder->addMachiningFace(vtl::layout::Body::GetBodyFace(face.bodyId, face.faceIndex));
        builder->setStepover(stepover);
        builder->setNumberOfCuts(int(numOffsets));
        addDriveCurves(*builder);
        if (!driveCurves.empty())
            builder->setDriveCurves(driveCurves);
        // The builder must have its faces, numbers and drive curves by now, since the paths are
        // computed from them here.
        calculate(*builder);
    } catch (const std::exception& e) {
        // A failed calculation is reported and logged, and the caller just gets an empty list, the
        // same as when no path was found.
        vtl::broker::SignalBroker::reportEvent("80001", "", "", "");
        vtl::AppLogger::inst().warn(std::string("calculate tool paths failed: ") + e.what());
        return shapes;
    }
    for (const auto& slice : builder->toolPath->GetSlices())
        for (const auto& path : slice->GetPaths()) {
            // Paths without points are left out, so every returned shape holds at least one point.
            if (path->GetPoints().empty())
                continue;
            std::vector<cadcam::ExtPoint> points;
            points.reserve(path->GetPoints().size());
            for (const cadcam::PathPoint& p : path->GetPoints())
                points.push_back({p.position.GetX(), p.position.GetY(), p.position.GetZ(), p.direction.GetX(),
                                  p.direction.GetY(), p.direction.GetZ()});
            shapes.push_back(std::make_shared<vtl::task::PolylineMfgShape>(vtl::task::MfgShape::PathType(0),
                                                                          std::move(points), partId));
        }
    return shapes;
}

void ContourOffsetMfgModel::previewOffsetCurves()
{
    // The old lines go before the calculation, so a failed or empty one does not leave a preview
    // of earlier settings on screen.
    PreviewScene::Get().removePolylines();
    const auto shapes = createMfgShapes();
    if (shapes.empty())
        return;
    std::vector<std::vector<vtl::rob::PosTemplate<float>>> lists;
    for (const auto& shape : shapes) {
        const auto* polyline = dynamic_cast<const vtl::task::PolylineMfgShape*>(shape.get());
        if (!polyline)
            continue;
        auto& list = lists.emplace_back();
        // Only the positions are drawn; the direction each point carries is dropped, and the
        // coordinates shrink to float.
        for (const cadcam::ExtPoint& p : polyline->getExtendedPoints())
            list.emplace_back(float(p.x), float(p.y), float(p.z));
    }
    PreviewScene::Get().drawPolylines(lists, faces.getPartId());
}

std::unique_ptr<vtl::task::ProcessParams> ContourOffsetMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::ContourOffsetParams>();
    params->stepover = stepover;
    params->offsetNumber = numOffsets;
    params->faces = faces.getFaces();
    // An edge picked without a face has no face index and is stored with 0 in its place.
    for (const vtl::gui::EdgeData& entry : driveEdges.edges)
        params->edges.emplace_back(entry.bodyId, entry.faceIndex.value_or(0), entry.edgeIndex, entry.reversed);
    return params;
}

void ContourOffsetMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_contouroffset");
    // Thrown before the first assignment below, so a missing element leaves the stepover, offsets,
    // faces and edges as they were.
    if (!element)
        throw std::runtime_error("the operation holds no \"process_contouroffset\"");
    const vtl::task::ContourOffsetParams params(element);
    // Set directly and not through setStepover, so the signals are sent by hand;
    // generateEnabledChanged comes last, when the faces are loaded too.
    stepover = params.stepover;
    emit stepoverChanged();
    numOffsets = params.offsetNumber;
    emit numOffsetsChanged();
    faces.clear();
    faces.addFaces(params.faces);
    emit facesModelChanged();
    driveEdges.clear();
    for (const vtl::geometry::BodyEdge& edge : params.edges)
        if (edge.bodyId != 0)
            driveEdges.addEdge(edge.bodyId, edge.faceIndex, edge.edgeIndex, edge.reversed);
    emit edgeListModelChanged();
    emit generateEnabledChanged();
}

} // namespace plugin::process

#include "moc_ContourOffsetMfgModel.cpp"
