/*
 * Turns the mouse events of the 3D view into camera moves, handle drags, tree selections and
 * signals about what was hovered or clicked. Press, move and release share the positions, the
 * pressed button and the cursor shape, which doubles as drag state: an open hand means a handle is
 * hovered, a closed hand that it is dragged. Clicks and hovers pick what lies under the cursor and
 * branch on the select mode in clickAction and hoverAction. Selections of cloud points, by click
 * or by area, meet in one selectPointCloud, which merges, publishes and shows them.
 */
#include "qmlgui/MouseHandler.h"

#include "qmlgui/Init.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/ViewPick.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/StationDataModel.h"

#include "sdformat/SdfManager.h"
#include "selection/Result.h"
#include "smartcomp/SmartComponent.h"

#include "visual/Scene.h"

#include "broker/BrokerTypes.h"
#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStyleHints>
#include <QVariant>
#include <QtQml/qqml.h>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace vtl::gui {

// A QPointer turns null when its object is deleted, so the null checks below also cover a mouse
// area that QML has destroyed.
QPointer<QObject> gMouseArea;

namespace {

constexpr int ArrowCursor = Qt::ArrowCursor;
constexpr int SizeAllCursor = Qt::SizeAllCursor;
constexpr int OpenHandCursor = Qt::OpenHandCursor;
constexpr int ClosedHandCursor = Qt::ClosedHandCursor;
constexpr int OrbitKeys = Qt::ShiftModifier | Qt::ControlModifier;

// Modifier sets are compared whole: Shift+Ctrl+Alt is no orbit.
bool orbits(int btn, int key)
{
    // The middle button orbits whatever keys are held. The left button needs exactly Shift+Ctrl,
    // since Ctrl alone pans.
    return btn == Qt::MiddleButton || (btn == Qt::LeftButton && key == OrbitKeys);
}

} // namespace

MouseHandler* MouseHandler::Get()
{
    // Allocated and not deleted, so the context property and the connections to the handler stay
    // valid until the process ends.
    static MouseHandler* handler = new MouseHandler;
    return handler;
}

// Only Get makes a handler, once: QML can name the type but not create a
// second handler that would take the published name over.
MouseHandler::MouseHandler() : clickedEdge(std::make_unique<TopoDS_Edge>())
{
    qmlRegisterType<MouseHandler>("vantrel", 1, 0, "MouseHandler");
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("mouseHandler"), this);
    auto* broker = broker::SignalBrokerPrivate::inst();
    connect(broker, &broker::SignalBrokerPrivate::cameraMoved, this, &MouseHandler::cameraMoved);
    // The clicks listed below drop the selected cloud points. pointClicked is not among them, and
    // a new click signal needs its own connect line here to do the same.
    auto clearPoints = [this] { clearSelectedPointClouds(); };
    connect(this, &MouseHandler::nothingClicked, this, clearPoints);
    connect(this, &MouseHandler::faceClicked, this, clearPoints);
    connect(this, &MouseHandler::curveEdgeClicked, this, clearPoints);
    connect(this, &MouseHandler::faceEdgeClicked, this, clearPoints);
    connect(this, &MouseHandler::mfgVectorClicked, this, clearPoints);
    connect(this, &MouseHandler::bodyClicked, this, clearPoints);
    connect(this, &MouseHandler::partClicked, this, clearPoints);
    connect(this, &MouseHandler::assemblyClicked, this, clearPoints);
    connect(this, &MouseHandler::linkClicked, this, clearPoints);
    connect(this, &MouseHandler::manipulatorClicked, this, clearPoints);
    connect(this, &MouseHandler::toolClicked, this, clearPoints);
    connect(this, &MouseHandler::deviceClicked, this, clearPoints);
    connect(this, &MouseHandler::nothingClicked, this, &MouseHandler::clearSelectedModel);
    // Slots run in the order they were connected, so directly connected listeners of the broker
    // find the tree selection already cleared.
    connect(this, &MouseHandler::nothingClicked, broker, &broker::SignalBrokerPrivate::nothingClicked);
}

// Defined where TopoDS_Edge is a complete type, which the unique_ptr holding it needs for
// deletion.
MouseHandler::~MouseHandler() = default;

const TopoDS_Edge& MouseHandler::getClickedEdge() const { return *clickedEdge; }

// Called before the edge signals go out, so a slot that reads getClickedEdge gets the edge of this
// click. The index is 0 for a curve's edge.
void MouseHandler::setClickedEdge(const TopoDS_Edge& edge, unsigned index)
{
    *clickedEdge = edge;
    clickedEdgeIndex = index;
}

void MouseHandler::clearSelectedModel()
{
    // Empty until Init hands in the callback; a click before that clears nothing.
    if (clearTreeSelection)
        clearTreeSelection();
}

void MouseHandler::setIsSnapping(bool on)
{
    // Only a real change emits, so a QML binding that writes the value back does not loop.
    if (isSnapping == on)
        return;
    isSnapping = on;
    emit isSnappingChanged();
}

// The shape lives in the QML mouse area and is read back as drag state by press, move and release.
// Without an area it reads as the arrow, so no handle drag can start.
int MouseHandler::cursorShape() const
{
    return gMouseArea ? gMouseArea->property("cursorShape").toInt() : ArrowCursor;
}

void MouseHandler::setCursorShape(int shape)
{
    if (gMouseArea)
        gMouseArea->setProperty("cursorShape", shape);
}

void MouseHandler::onMousePress(float x, float y, int btn, int key)
{
    pressedButton = btn;
    // A drag measures from its press, also when no hover move came before.
    lastX = x;
    lastY = y;
    pressX = x;
    pressY = y;
    // A press clears the flag, a long enough move or a grabbed handle sets it, and onMouseClick
    // reads and resets it.
    pressDragged = false;
    if (orbits(btn, key)) {
        if (gOgreItem)
            gOgreItem->startRotating(x, y);
        // Leaves before the left-button part, so an orbit with Shift+Ctrl neither changes the
        // cursor nor grabs a handle.
        return;
    }
    if (btn != Qt::LeftButton)
        return;
    if (key == Qt::ControlModifier) {
        setCursorShape(SizeAllCursor);
    } else if (cursorShape() == OpenHandCursor) {
        setCursorShape(ClosedHandCursor);
        // Grabbing a handle counts as a drag at once. Otherwise a press and release without a move
        // would also click whatever is picked there.
        pressDragged = true;
        emit handPressed(x, y);
    }
}

void MouseHandler::onMouseMove(float x, float y, int btn, int key)
{
    const double dx = x - lastX;
    const double dy = y - lastY;
    // Updated before any return, so a move that is ignored below does not add its distance to the
    // next one.
    lastX = x;
    lastY = y;
    // A move whose button differs from the pressed one only adopts it, so a
    // drag whose press was missed moves nothing.
    if (btn != pressedButton) {
        // Nothing else happens on this move, and the next one with the same button measures from
        // here.
        pressedButton = btn;
        return;
    }
    // Measured from the press, not from the last move, and kept once set, so returning to the
    // start makes no click. With a start distance of 10, a move by (6, 8) is exactly 10 and still
    // counts as a click.
    if (btn != 0 && std::hypot(x - pressX, y - pressY) > QGuiApplication::styleHints()->startDragDistance())
        pressDragged = true;
    // The action is chosen anew from the keys of each move: letting go of Shift during a
    // left-button orbit turns it into a pan.
    if (btn == 0) {
        onMouseMoveNoButton(x, y);
    } else if (orbits(btn, key)) {
        if (gOgreItem)
            gOgreItem->rotateScene(dx, dy);
    } else if (btn == Qt::LeftButton && key == Qt::ControlModifier) {
        if (gOgreItem)
            gOgreItem->translateScene(x, y, dx, dy);
    } else if (btn == Qt::LeftButton && cursorShape() == ClosedHandCursor) {
        emit handMoving(x, y);
    }
}

void MouseHandler::onMouseRelease(float, float, int btn)
{
    // Hover moves arrive with button 0, so without this reset the first one after a release would
    // be swallowed as a changed button. pressDragged stays set, because the click that follows
    // still has to see it.
    pressedButton = 0;
    if (btn != Qt::LeftButton)
        return;
    const int shape = cursorShape();
    if (shape == ClosedHandCursor) {
        // Sent while the cursor still shows the closed hand; the arrow set next ends the drag
        // state.
        emit handReleased();
        setCursorShape(ArrowCursor);
    } else if (shape == SizeAllCursor) {
        setCursorShape(ArrowCursor);
    }
}

void MouseHandler::onMouseWheel(float x, float y, float deltaX, float deltaY)
{
    if (gOgreItem)
        gOgreItem->zoom(x, y, deltaX, deltaY);
}

void MouseHandler::onMouseExited()
{
    if (auto* scene = visual::Scene::Get()) {
        // The highlight is changed under the scene's mutex. The lock ends with the block, so the
        // slots of the signals below run without it.
        std::lock_guard lock(scene->mutex());
        scene->clearHighlightedVisual();
    }
    emit nothingHovered();
    emit mouseExited();
}

namespace {

using Mode = GeometrySelectModel::GeometrySelectMode;
using Flag = QItemSelectionModel::SelectionFlag;
constexpr int CrossCursor = Qt::CrossCursor;
constexpr int BothButtons = Qt::LeftButton | Qt::RightButton;

int selectMode()
{
    // Without a tools model the mode is None, which clickAction and hoverAction treat in their
    // default branch as nothing clicked or hovered.
    const GeometryToolsModel* tools = GeometryToolsModel::Get();
    return tools ? tools->getSelectMode() : Mode::None;
}

// Whether the visual is a smart component's own, which draws the component
// rather than a station object: a sensor's, or the group of a spray's cone.
bool drawnForComponent(const ViewPick::Link& visual)
{
    return visual.type == VisualType::Sensor || sdf::SdfManager::ExistsAs<smartcomp::SmartComponent>(visual.id);
}

} // namespace

QItemSelectionModel::SelectionFlag MouseHandler::SelectionFlagOf(int modifiers)
{
    // Sets are compared whole: Shift adds, Shift+Alt removes, and any other set, Ctrl or Alt alone
    // included, replaces the selection.
    if (modifiers == Qt::ShiftModifier)
        return QItemSelectionModel::Select;
    if (modifiers == (Qt::ShiftModifier | Qt::AltModifier))
        return QItemSelectionModel::Deselect;
    return QItemSelectionModel::ClearAndSelect;
}

void MouseHandler::setMovingHandle(bool moving)
{
    if (gMouseArea)
        gMouseArea->setProperty("isMovingHandle", moving);
}

void MouseHandler::setSelectedVisual(std::uint32_t id, TreeItemType type, QItemSelectionModel::SelectionFlag flag)
{
    ViewPicking::Get().selectInTree(id, type, flag);
}

void MouseHandler::onMouseClick(float x, float y, int btn, int modifiers)
{
    // Returns before the drag flag is read, so a click of both buttons leaves the flag for the
    // next one.
    if (btn == BothButtons)
        return;
    // The release of a drag is no click.
    if (std::exchange(pressDragged, false))
        return;
    Guarded("Mouse handler", "a click", [&] {
        if (InfoBoxModel* info = InfoBoxModel::Get())
            info->setBoxVisible(false);
        ViewPicking& view = ViewPicking::Get();
        const int mode = selectMode();
        ViewPick pick = view.pick(x, y);
        if (mode == Mode::Point) {
            // The nearer cloud point wins; on equal depth the ordinary pick stays.
            ViewPick cloud = view.pickPointInCloud(x, y);
            if (cloud.hit() && pick.result.depth > cloud.result.depth)
                pick = std::move(cloud);
        }
        lookThroughToFace(pick, mode, x, y);

        const GeometryToolsModel* tools = GeometryToolsModel::Get();
        // A snapped position goes first, then in data mode the origin of the picked visual, and
        // otherwise the point hit on its surface.
        rob::PosTemplate<float> p = pick.result.point;
        if (tools && tools->hasSnappedPos())
            p = tools->getSnappedPos();
        else if (mode == Mode::Data && pick.hit())
            p = pick.worldPose.pos;
        // Sent before the test for a hit, so a position snapped to the grid can be clicked where
        // no object lies.
        emit snappedPositionClicked(p.x, p.y, p.z, modifiers);
        // While snapping, a click only delivers its position: it selects nothing and does not
        // report a click on nothing either.
        if (isSnapping)
            return;
        if (!pick.hit()) {
            emit nothingClicked(btn, modifiers);
            return;
        }
        if (mode == Mode::Data)
            emit snappedPositionClicked(p.x, p.y, p.z, modifiers);
        clickAction(pick, mode, btn, modifiers, p.x, p.y, p.z);
        // Runs after clickAction, so the curve's own signals have gone out before the face edge
        // behind it is reported.
        if (mode == Mode::Edge && pick.result.edge && pick.isType({VisualType::Curve}))
            clickFaceEdgeBehindCurve(x, y, btn, modifiers);
    });
}

// Picks again for faces only and reports the edge found there. It replaces the clicked edge that
// clickAction stored for the curve, so getClickedEdge then returns the face's edge with its index.
// Without a mapped face behind the curve, the curve's edge stays.
void MouseHandler::clickFaceEdgeBehindCurve(float x, float y, int btn, int modifiers)
{
    const ViewPick face = ViewPicking::Get().pickFace(x, y);
    if (!face.hit() || face.faceIndex == 0)
        return;
    if (const auto faceEdge = face.result.getFaceEdge()) {
        setClickedEdge(*faceEdge->edge, unsigned(faceEdge->index));
        emit faceEdgeBehindCurveClicked(face.id(), face.faceIndex, *faceEdge->edge, faceEdge->param, btn, modifiers);
    }
}

// Where faces are asked for, a curve drawn on a face (made from it, say) or
// anything else without faces in front of one would take the pick: the face
// behind it is picked instead.
void MouseHandler::lookThroughToFace(ViewPick& pick, int mode, float x, float y)
{
    // A pick that already lies on a mapped face is kept; face index 0 means there is none. When
    // the second pick misses too, the first one stands and clickAction reports a click on nothing.
    if (mode != Mode::Face || (pick.solid && pick.faceIndex != 0))
        return;
    if (ViewPick face = ViewPicking::Get().pickFace(x, y); face.hit())
        pick = std::move(face);
}

// Resolves the pick to the kind of object the mode asks for. Where a mode selects in the tree, it
// does so before it emits the clicked signal, so slots find the new selection in place. Edge and
// face modes leave the tree alone, and px, py, pz matter to the face mode only.
void MouseHandler::clickAction(const ViewPick& pick, int mode, int btn, int modifiers, float px, float py, float pz)
{
    const Flag flag = SelectionFlagOf(modifiers);
    const std::uint32_t id = pick.id();
    const selection::Result& res = pick.result;
    // Objects below a robot link select but click as nothing.
    auto report = [&](void (MouseHandler::*clicked)(uint, int, int), std::uint32_t object) {
        if (pick.underLink())
            emit nothingClicked(btn, modifiers);
        else
            emit(this->*clicked)(object, btn, modifiers);
    };

    switch (mode) {
    case Mode::Edge: {
        // chain[0] is the picked band and chain[1] the visual above it, whose id is sent, or 0
        // when there is none. A band without an edge index ends the click silently.
        if (pick.band) {
            if (pick.bandEdgeIndex)
                emit mfgVectorClicked(pick.chain.size() > 1 ? pick.chain[1].id : 0, *pick.bandEdgeIndex,
                                      pick.bandParam, btn, modifiers);
            return;
        }
        if (res.edge && pick.isType({VisualType::Curve})) {
            setClickedEdge(*res.edge, 0);
            // Without a parameter on the curve no signal goes out, though the edge is already
            // stored as the clicked one.
            if (const std::optional<double> u = res.getEdgeParam()) {
                emit curveEdgeClicked(id, *res.edge, *u, btn, modifiers);
                broker::SignalBroker::edgeClicked(id, *res.edge, btn, modifiers);
            }
            return;
        }
        // A face edge counts only on a solid whose face map holds the face.
        if (const auto faceEdge = pick.faceIndex != 0 ? res.getFaceEdge() : std::nullopt) {
            setClickedEdge(*faceEdge->edge, unsigned(faceEdge->index));
            emit faceEdgeClicked(id, pick.faceIndex, *faceEdge->edge, faceEdge->param, btn, modifiers);
            broker::SignalBroker::edgeClicked(id, *faceEdge->edge, btn, modifiers);
            return;
        }
        emit nothingClicked(btn, modifiers);
        return;
    }
    case Mode::Face:
        // Faces below a user component cannot be clicked, and hoverAction applies the same test,
        // so they are not highlighted either.
        if (pick.solid && pick.faceIndex != 0 && !pick.ancestor({VisualType::UserComponent})) {
            const std::uint32_t f = pick.faceIndex;
            if (btn == Qt::LeftButton) {
                // The world point is turned into the picked object's own coordinates. With an
                // unrotated pose at (100, 0, 0), a click at (130, 20, 0) is reported as (30, 20,
                // 0).
                const auto local = res.pose.inverseTransform(rob::PosTemplate<float>(px, py, pz));
                emit facePointClicked(id, f, local.x, local.y, local.z);
            }
            emit faceClicked(id, f, btn, modifiers);
            broker::SignalBroker::faceClicked(id, f, *res.face, btn, modifiers);
        } else {
            emit nothingClicked(btn, modifiers);
        }
        return;
    case Mode::Body:
        if (pick.isType({VisualType::Curve, VisualType::Mesh, VisualType::Solid})) {
            if (pick.chain.size() > 1 && drawnForComponent(pick.chain[1])) {
                // A sensor's body, or a spray's cone, stands for its smart
                // component, silently.
                setSelectedVisual(pick.chain[1].id, TreeItemType::SmartComponent, flag);
                return;
            }
            setSelectedVisual(id, TreeItemType::Body, flag);
        }
        // A picked visual of another type is not selected above but is still reported with its id.
        report(&MouseHandler::bodyClicked, id);
        return;
    case Mode::Part:
        if (const ViewPick::Link* part = pick.ancestor({VisualType::Part})) {
            setSelectedVisual(part->id, TreeItemType::Part, flag);
            report(&MouseHandler::partClicked, part->id);
        } else {
            emit nothingClicked(btn, modifiers);
        }
        return;
    case Mode::Assembly:
        if (const ViewPick::Link* assembly = pick.ancestor({VisualType::Assembly})) {
            setSelectedVisual(assembly->id, TreeItemType::Assembly, flag);
            report(&MouseHandler::assemblyClicked, assembly->id);
        } else {
            emit nothingClicked(btn, modifiers);
        }
        return;
    case Mode::Link:
        if (const ViewPick::Link* link = pick.ancestor({VisualType::Link})) {
            setSelectedVisual(link->id, TreeItemType::Link, flag);
            // Emitted directly and not through report, which would turn a pick on a body below the
            // link into a click on nothing. The mechanism mode does the same.
            emit linkClicked(link->id, btn, modifiers);
        } else {
            emit nothingClicked(btn, modifiers);
        }
        return;
    case Mode::Mechanism: {
        // One lookup covers three kinds, and the type found decides both the tree type and the
        // signal. The last branch takes whatever remains as a device, so a kind added to the list
        // needs a branch of its own.
        const ViewPick::Link* mechanism =
            pick.ancestor({VisualType::Manipulator, VisualType::Tool, VisualType::Device});
        if (!mechanism) {
            emit nothingClicked(btn, modifiers);
        } else if (mechanism->type == VisualType::Manipulator) {
            setSelectedVisual(mechanism->id, TreeItemType::Manipulator, flag);
            emit manipulatorClicked(mechanism->id, btn, modifiers);
        } else if (mechanism->type == VisualType::Tool) {
            setSelectedVisual(mechanism->id, TreeItemType::Tool, flag);
            emit toolClicked(mechanism->id, btn, modifiers);
        } else {
            setSelectedVisual(mechanism->id, TreeItemType::Device, flag);
            emit deviceClicked(mechanism->id, btn, modifiers);
        }
        return;
    }
    case Mode::Data: {
        // Data selects in the tree only; what it cannot resolve (a target
        // without data item or move, a work-object frame without its work
        // object) is a click on nothing.
        const ViewPick::Link* wobj = pick.isType({VisualType::UFrame, VisualType::OFrame})
                                         ? pick.ancestor({VisualType::WObj})
                                         : nullptr;
        // Tcp and Frame are selected by their own id, a target by the id of its instruction, and a
        // UFrame or OFrame by the id of its WObj ancestor.
        if (pick.isType({VisualType::Tcp}))
            setSelectedVisual(id, TreeItemType::ToolData, flag);
        else if (pick.isType({VisualType::Frame}))
            setSelectedVisual(id, TreeItemType::Frame, flag);
        else if (pick.isType({VisualType::RobTarget, VisualType::JointTarget}) && pick.instructionId)
            setSelectedVisual(*pick.instructionId, TreeItemType::Path, flag);
        else if (wobj)
            setSelectedVisual(wobj->id, TreeItemType::WObjData, flag);
        else
            emit nothingClicked(btn, modifiers);
        return;
    }
    case Mode::Point:
        // Another kind of object under the cursor is ignored without a signal, so a click that
        // lands on a solid keeps the selected cloud points.
        if (pick.isType({VisualType::Point})) {
            setSelectedVisual(id, TreeItemType::Body, flag);
            emit pointClicked(id);
        } else if (pick.isType({VisualType::PointCloud})) {
            // A click on a cloud is a selection of one index and passes through the same merge as
            // the area selections, so Shift and Shift+Alt work here too.
            selectPointCloud(PointCloudPoints{{id, {std::uint64_t(res.index)}}}, flag);
        }
        return;
    default:
        emit nothingClicked(btn, modifiers);
        return;
    }
}

void MouseHandler::onMouseMoveNoButton(float x, float y)
{
    emit mouseMovedNoButton();
    selectAndSnap(x, y);
}

void MouseHandler::selectAndSnap(float x, float y)
{
    Guarded("Mouse handler", "a hover", [&] {
        ViewPicking& view = ViewPicking::Get();
        ViewPick pick = view.pick(x, y);
        const bool pickingPivot = gStationDataModel && gStationDataModel->isOrbitPivotPicking();
        // Set anew on each hover, which also takes away the open hand left by a handle. Only the
        // handle branch below puts it back, and onMousePress relies on that to know a handle is
        // under the cursor.
        setCursorShape(isSnapping || pickingPivot ? CrossCursor : ArrowCursor);
        GeometryToolsModel* tools = GeometryToolsModel::Get();
        // Comes before the test for a hit, so the grid is also located over empty space.
        if (tools && tools->getSnapMode() == GeometrySnapModel::Grid)
            tools->locateGrid(x, y, pick.result);
        if (!pick.hit()) {
            setMovingHandle(false);
            view.clearHighlight();
            emit nothingHovered();
            return;
        }
        // Handles are recognised by their name alone. They end the hover here, without highlight
        // or snapping, and the open hand lets the next left press start a handle drag.
        if (pick.name.find("Handle") != std::string::npos) {
            setCursorShape(OpenHandCursor);
            setMovingHandle(true);
            view.clearHighlight();
            emit handHovered(x, y);
            return;
        }
        setMovingHandle(false);
        lookThroughToFace(pick, selectMode(), x, y);
        // Reported in whatever select mode is on, before hoverAction decides what to highlight.
        if (pick.faceIndex != 0) {
            if (const auto faceEdge = pick.result.getFaceEdge())
                emit faceEdgeHovered(pick.id(), pick.faceIndex, *faceEdge->edge, faceEdge->param);
        }
        // False comes only from a vector band with an edge index, which has reported itself and
        // must not be snapped to.
        if (!hoverAction(pick, selectMode()))
            return;
        // Snapping needs geometry, so a pick with neither edge nor face is left out.
        if (tools && (pick.result.edge || pick.result.face))
            tools->snap(pick.result);
    });
}

// The hover counterpart of clickAction: it highlights what the current mode is after. The result
// tells selectAndSnap whether snapping may follow.
bool MouseHandler::hoverAction(const ViewPick& pick, int mode)
{
    ViewPicking& view = ViewPicking::Get();
    const std::uint32_t id = pick.id();
    const selection::Result& res = pick.result;
    auto clear = [&] {
        view.clearHighlight();
        emit nothingHovered();
    };
    // Highlights a visual of the chain (the picked one is 0); a visual below
    // a robot link changes nothing when `keepUnderLink`.
    auto highlight = [&](const ViewPick::Link* link, bool keepUnderLink = false) {
        // A null link, which is what ancestor gives when no such kind is found, clears the
        // highlight. Any other must point into pick.chain, because its index is worked out by
        // pointer subtraction: a pointer to chain[2] gives 2, a pointer to a copy would give
        // nonsense.
        if (!link)
            clear();
        else if (!(keepUnderLink && pick.underLink()))
            view.highlight(pick, std::size_t(link - pick.chain.data()));
    };

    switch (mode) {
    case Mode::Edge:
        if (pick.band) {
            if (pick.bandEdgeIndex) {
                // The vector band ends the hover: no snapping on it.
                view.clearHighlight();
                emit mfgVectorHovered(pick.chain.size() > 1 ? pick.chain[1].id : 0, *pick.bandEdgeIndex,
                                      pick.bandParam);
                return false;
            }
            // A band without an edge index leaves the highlight as it is and still lets snapping
            // go on.
            return true;
        }
        if (res.edge && pick.isType({VisualType::Curve})) {
            // The edge is highlighted even when it yields no parameter; only the signal depends on
            // that.
            view.highlightEdge(pick, *res.edge);
            if (const std::optional<double> u = res.getEdgeParam())
                emit edgeHovered(id, *res.edge, *u);
        } else if (const auto faceEdge = pick.faceIndex != 0 ? res.getFaceEdge() : std::nullopt) {
            view.highlightEdge(pick, *faceEdge->edge);
            emit faceEdgeHovered(id, pick.faceIndex, *faceEdge->edge, faceEdge->param);
        } else {
            clear();
        }
        return true;
    case Mode::Face:
        if (pick.solid && pick.faceIndex != 0 && !pick.ancestor({VisualType::UserComponent}))
            view.highlightFace(pick, pick.faceIndex);
        else
            clear();
        return true;
    case Mode::Body:
        // A curve is highlighted below a robot link as well, whereas a mesh or solid there leaves
        // the highlight unchanged.
        if (pick.isType({VisualType::Curve}))
            highlight(&pick.picked());
        else if (pick.isType({VisualType::Mesh, VisualType::Solid}))
            highlight(&pick.picked(), true);
        else
            clear();
        return true;
    case Mode::Part:
        highlight(pick.ancestor({VisualType::Part}), true);
        return true;
    case Mode::Assembly:
        highlight(pick.ancestor({VisualType::Assembly}), true);
        return true;
    case Mode::Link:
        highlight(pick.ancestor({VisualType::Link}));
        return true;
    case Mode::Mechanism:
        highlight(pick.ancestor({VisualType::Manipulator, VisualType::Tool, VisualType::Device}));
        return true;
    case Mode::Data:
        if (pick.isType({VisualType::RobTarget, VisualType::JointTarget})) {
            // A target is highlighted through its instruction's id, the same id a click selects in
            // the tree.
            if (pick.instructionId)
                view.highlightById(*pick.instructionId);
            else
                clear();
        } else if (pick.isType({VisualType::Tcp, VisualType::Frame})) {
            highlight(&pick.picked());
        } else if (pick.isType({VisualType::UFrame, VisualType::OFrame})) {
            highlight(pick.ancestor({VisualType::WObj}));
        } else {
            clear();
        }
        return true;
    case Mode::Point:
        if (pick.isType({VisualType::Point}))
            highlight(&pick.picked());
        else
            clear();
        return true;
    default:
        clear();
        return true;
    }
}

namespace {

std::vector<rob::PosTemplate<float>> outlineOf(const QList<QPointF>& points)
{
    std::vector<rob::PosTemplate<float>> outline;
    outline.reserve(std::size_t(points.size()));
    // The order of the points is kept, as it defines the outline; z is always 0.
    for (const QPointF& p : points)
        outline.emplace_back(float(p.x()), float(p.y()), 0.0f);
    return outline;
}

// What the broker's listeners were last handed; it lives until the next
// publication.
PointCloudResults& publishedPoints()
{
    // Static because the broker is handed a pointer to it. The next publication clears and refills
    // it, so a listener that needs the points later must copy them.
    static PointCloudResults published;
    return published;
}

} // namespace

void MouseHandler::boxSelection(float x0, float y0, float x1, float y1, int modifiers)
{
    // In any other mode the box is dropped and the selected points stay as they are.
    if (selectMode() != Mode::Point)
        return;
    Guarded("Mouse handler", "a box selection", [&] {
        selectPointCloud(ViewPicking::Get().boxSelectPointCloud(x0, y0, x1, y1), SelectionFlagOf(modifiers));
    });
}

void MouseHandler::convexSelection(const QList<QPointF>& points, int modifiers)
{
    if (selectMode() != Mode::Point)
        return;
    Guarded("Mouse handler", "a convex selection", [&] {
        selectPointCloud(ViewPicking::Get().convexSelectPointCloud(outlineOf(points)), SelectionFlagOf(modifiers));
    });
}

void MouseHandler::lassoSelection(const QList<QPointF>& points, int modifiers)
{
    Guarded("Mouse handler", "a lasso selection", [&] {
        selectPointCloud(ViewPicking::Get().lassoSelectPointCloud(outlineOf(points)), SelectionFlagOf(modifiers));
    });
}

void MouseHandler::selectPointCloud(std::uint32_t cloudId, const std::vector<std::uint64_t>& indices,
                                    QItemSelectionModel::SelectionFlag flag)
{
    selectPointCloud(PointCloudPoints{{cloudId, indices}}, flag);
}

// Applies the candidate to the stored selection and then publishes the whole result, not the
// difference. An empty candidate with ClearAndSelect, such as a box that caught no point,
// therefore empties the selection and hands listeners an empty result.
void MouseHandler::selectPointCloud(PointCloudPoints candidate, QItemSelectionModel::SelectionFlag flag)
{
    PointCloudPoints& selected = pointCloudPoints;
    if (flag == QItemSelectionModel::ClearAndSelect) {
        selected = std::move(candidate);
    } else if (flag == QItemSelectionModel::Select) {
        for (const auto& [cloud, indices] : candidate) {
            // The union holds each index once, also where a replacement
            // stored repeats.
            std::vector<std::uint64_t>& kept = selected[cloud];
            // The first pass drops repeats already stored and fills the set, the second adds what
            // is new, both keeping the order. Stored 3, 5, 3 with candidate 5, 7 becomes 3, 5 and
            // then 3, 5, 7.
            std::unordered_set<std::uint64_t> seen;
            std::erase_if(kept, [&](std::uint64_t index) { return !seen.insert(index).second; });
            for (const std::uint64_t index : indices)
                if (seen.insert(index).second)
                    kept.push_back(index);
        }
    } else if (flag == QItemSelectionModel::Deselect) {
        for (const auto& [cloud, indices] : candidate) {
            auto it = selected.find(cloud);
            // Removing points from a cloud that has none selected does nothing. Looking it up with
            // find avoids creating an empty entry for it.
            if (it == selected.end())
                continue;
            const std::unordered_set<std::uint64_t> removed(indices.begin(), indices.end());
            // Removing 5 from 3, 5, 7 leaves 3, 7. A cloud whose last index goes is erased, so it
            // is not published or marked in the layout tree as selected.
            std::erase_if(it->second, [&](std::uint64_t index) { return removed.contains(index); });
            if (it->second.empty())
                selected.erase(it);
        }
    }

    PointCloudResults& published = publishedPoints();
    published.clear();
    std::vector<std::uint32_t> clouds;
    for (const auto& [cloud, indices] : selected) {
        published[cloud].assign(indices.begin(), indices.end());
        clouds.push_back(cloud);
    }
    // The stored selection and the published copy are both complete before listeners run; the
    // layout tree and the point markers follow afterwards.
    broker::SignalBroker::pointCloudSelected(&published);
    ViewPicking& view = ViewPicking::Get();
    view.selectCloudsInLayoutTree(clouds);
    view.showSelectedPoints(selected);
}

} // namespace vtl::gui

#include "moc_MouseHandler.cpp"
