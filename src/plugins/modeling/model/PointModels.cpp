/*
 * Lets the user pick an edge in the 3D view, then either reads off its length or places a point
 * part on it. The first opened pane sets the title and switches the view to edge selection; a
 * click then goes through onEdgeClicked to pickEdge, which checks the edge and publishes its name
 * and length. CreatePointModel keeps the pick, and preview and createPoint work from it, so a pick
 * must come first. Its arrow and preview point are temporary scene visuals that live as long as
 * their handles. Errors in the calls made from QML end as messages to the user.
 */
#include "plugins/modeling/model/PointModels.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/CreatePartCommand.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "geometry/EdgeTools.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <stdexcept>

namespace plugin::modeling {

namespace {

// Kernel failures are rethrown as std::runtime_error because the callers' handlers catch
// std::exception. The kernel may give no message, hence the fallback text.
double edgeLength(const TopoDS_Edge& edge)
{
    try {
        return GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edge));
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        throw std::runtime_error(std::string("cannot measure the edge: ") + (message ? message : "kernel failure"));
    }
}

// "<part> - <body> - edge".
QString edgeName(unsigned bodyId)
{
    // An unknown id and a null body end in the same exception, so callers have one failure to
    // handle.
    auto* body = sdf::SdfManager::Exists(bodyId) ? sdf::SdfManager::Get<vtl::layout::Body>(bodyId) : nullptr;
    if (!body)
        throw std::invalid_argument("object " + std::to_string(bodyId) + " is not a body");
    return QString::fromStdString(body->getFullName()) + QStringLiteral(" - edge");
}

TopoDS_Edge clickedEdge()
{
    auto* mouse = vtl::gui::MouseHandler::Get();
    if (!mouse)
        throw std::logic_error("no 3D view to pick an edge in");
    return mouse->getClickedEdge();
}

// The title and the selection mode are set independently; if either singleton is absent, the other
// step still happens.
void openEdgePane(const QString& title)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Edge);
}

// Reserves the visual's id at once and leaves the building to a render task. The handle comes back
// with its own id still 0: the caller, a TempVisualHandle member, must copy `id` into it, or the
// destructor will not remove the visual. Without a scene, an id is still given out but nothing is
// drawn.
template <typename Build>
std::unique_ptr<TempVisualHandle> makeHandle(unsigned bodyId, unsigned* id, Build build)
{
    auto handle = std::make_unique<TempVisualHandle>();
    *id = sdf::SdfManager::GenerateTransientId();
    const unsigned visualId = *id;
    if (auto* scene = vtl::visual::Scene::Get()) {
        // The captures are copies, as are those inside `build`, so the task does not depend on the
        // caller's locals.
        scene->addRenderTask([scene, bodyId, visualId, build] {
            try {
                // A body with no visual gets no preview, and this is not reported.
                if (!scene->HasVisual(bodyId))
                    return;
                vtl::visual::Visual* visual = build(scene->GetVisual(bodyId));
                visual->setId(visualId);
                scene->addTempVisual(visual);
            } catch (const std::exception& error) {
                vtl::AppLogger::inst().error(std::string("Edge preview: ") + error.what());
            }
        });
    }
    return handle;
}

}  // namespace

// --- TempVisualHandle ---

TempVisualHandle::~TempVisualHandle()
{
    // 0 marks a handle that was never given a visual.
    if (visualId == 0)
        return;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeTempVisual(visualId);
}

std::unique_ptr<TempVisualHandle> TempVisualHandle::Arrow(unsigned bodyId, const TopoDS_Edge& edge, bool reversed)
{
    unsigned id = 0;
    auto handle = makeHandle(bodyId, &id, [edge, reversed](vtl::visual::Visual* parent) -> vtl::visual::Visual* {
        return vtl::visual::ArrowVisual::Build(parent, edge, reversed);
    });
    handle->visualId = id;
    return handle;
}

std::unique_ptr<TempVisualHandle> TempVisualHandle::Point(unsigned bodyId, double x, double y, double z)
{
    unsigned id = 0;
    // The scene takes single precision; this rounding affects the preview alone, since createPoint
    // computes its position again from the edge.
    const vtl::rob::PosTemplate<float> position{float(x), float(y), float(z)};
    auto handle = makeHandle(bodyId, &id, [position](vtl::visual::Visual* parent) {
        return vtl::visual::PointVisual::Build(parent, position);
    });
    handle->visualId = id;
    return handle;
}

// --- CreatePointModel ---

struct CreatePointModel::Pick
{
    // Set together with the edge by pickEdge; a null edge means that nothing has been picked.
    unsigned bodyId = 0;
    TopoDS_Edge edge;
};

CreatePointModel::CreatePointModel(QObject* parent) : QObject(parent), pick(std::make_unique<Pick>())
{
    // Single-shot: the slot answers the first paneOpened after construction and is then
    // disconnected.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreatePointModel::onOpenPane,
                Qt::SingleShotConnection);
}

// Defined here because unique_ptr needs the complete Pick to delete it, and the header only
// declares that type.
CreatePointModel::~CreatePointModel() = default;

void CreatePointModel::onOpenPane(QVariantList)
{
    openEdgePane(tr("Create Point"));
}

bool CreatePointModel::isEdgeSelected() const
{
    return !pick->edge.IsNull();
}

void CreatePointModel::setIsReversed(bool reversed)
{
    isReversed = reversed;
    // The previewed point was placed for the earlier direction, so it is dropped and the arrow
    // takes its place again.
    point.reset();
    if (isEdgeSelected())
        arrow = TempVisualHandle::Arrow(pick->bodyId, pick->edge, isReversed);
}

// The name is more than a label: createPoint builds the new part's name from it.
void CreatePointModel::setCurveName(const QString& name)
{
    if (curveName == name)
        return;
    curveName = name;
    emit curveNameChanged();
}

void CreatePointModel::setCurveLength(double length)
{
    if (curveLength == length)
        return;
    curveLength = length;
    emit curveLengthChanged();
}

void CreatePointModel::onEdgeClicked(uint bodyId)
{
    // Exceptions stop here and become a message, while pickEdge itself throws to its C++ callers.
    try {
        pickEdge(bodyId, clickedEdge());
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot pick the edge: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreatePointModel::pickEdge(unsigned bodyId, const TopoDS_Edge& edge)
{
    if (edge.IsNull())
        throw std::invalid_argument("no edge was picked");
    // Name and length are worked out before any member changes, so a failure here leaves the
    // previous pick whole.
    const QString name = edgeName(bodyId);
    const double length = edgeLength(edge);
    pick->bodyId = bodyId;
    pick->edge = edge;
    curveName = name;
    emit curveNameChanged();
    curveLength = length;
    emit curveLengthChanged();
    arrow = TempVisualHandle::Arrow(bodyId, edge, isReversed);
    point.reset();
    // Sent last, when the edge, name, length and arrow already belong to the new pick.
    emit edgeSelectedChanged();
}

void CreatePointModel::preview(double distance)
{
    try {
        if (!isEdgeSelected())
            throw std::logic_error("pick an edge first");
        const gp_Pnt p = vtl::geometry::GetPoint(pick->edge, distance, isReversed);
        point = TempVisualHandle::Point(pick->bodyId, p.X(), p.Y(), p.Z());
        // The arrow goes only after the point has been computed; if that fails, the arrow stays.
        arrow.reset();
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot preview the point: %1").arg(QString::fromUtf8(error.what())));
    }
}

unsigned CreatePointModel::createPoint(double distance)
{
    try {
        if (!isEdgeSelected())
            throw std::logic_error("pick an edge first");
        const gp_Pnt p = vtl::geometry::GetPoint(pick->edge, distance, isReversed);
        const auto world = vtl::physics::GetWorldPose(pick->bodyId);
        // The edge point is in the body's frame. For an unturned body at (100, 0, 0), a point (5,
        // 0, 0) on the edge lands at (105, 0, 0).
        const auto position = world * vtl::rob::PosTemplate<double>(p.X(), p.Y(), p.Z());
        // The vertex sits at the part's own origin; the part's position carries the place and its
        // orientation is the body's.
        BRepBuilderAPI_MakeVertex vertex(gp_Pnt(0, 0, 0));
        if (!vertex.IsDone())
            throw std::runtime_error("cannot build the point");
        const QQuaternion orientation(float(world.orient.q1), float(world.orient.q2), float(world.orient.q3),
                                      float(world.orient.q4));
        auto* command = new CreatePartCommand(curveName + QStringLiteral(" - point"),
                                              QVector3D(float(position.x), float(position.y), float(position.z)),
                                              orientation, vertex.Vertex());
        // The id is read before the command is handed to the command manager.
        const unsigned id = command->getPartId();
        vtl::CommandManager::inst()->pushInternal(command);
        return id;
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot create the point: %1").arg(QString::fromUtf8(error.what())));
        return 0;
    }
}

// --- MeasureModel ---

MeasureModel::MeasureModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &MeasureModel::onOpenPane,
                Qt::SingleShotConnection);
}

void MeasureModel::onOpenPane(QVariantList)
{
    openEdgePane(tr("Measure Object"));
}

void MeasureModel::setCurveName(const QString& name)
{
    if (curveName == name)
        return;
    curveName = name;
    emit curveNameChanged();
}

void MeasureModel::setResults(const QString& text)
{
    if (results == text)
        return;
    results = text;
    emit resultsChanged();
}

void MeasureModel::onEdgeClicked(uint bodyId)
{
    try {
        pickEdge(bodyId, clickedEdge());
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot measure the edge: %1").arg(QString::fromUtf8(error.what())));
    }
}

void MeasureModel::pickEdge(unsigned bodyId, const TopoDS_Edge& edge)
{
    if (edge.IsNull())
        throw std::invalid_argument("no edge was picked");
    // The edge itself is not kept: the model holds just the two texts, so each measurement needs a
    // new pick.
    curveName = edgeName(bodyId);
    emit curveNameChanged();
    // The number is formatted with six significant digits: 1234.5678 shows as 1234.57.
    results = tr("Length:        %1 (mm)").arg(edgeLength(edge));
    emit resultsChanged();
}

}  // namespace plugin::modeling

#include "moc_PointModels.cpp"
