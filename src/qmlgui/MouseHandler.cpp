#include "qmlgui/MouseHandler.h"

#include "qmlgui/OgreItem.h"
#include "qmlgui/model/GeometryToolsModel.h"

#include "selection/Result.h"
#include "selection/VisualSelection.h"

#include "visual/Scene.h"

#include "broker/SignalBrokerPrivate.h"

#include <QVariant>

#include <TopoDS_Edge.hxx>

#include <mutex>

namespace vtl::gui {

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
    return btn == Qt::MiddleButton || (btn == Qt::LeftButton && key == OrbitKeys);
}

} // namespace

MouseHandler* MouseHandler::Get()
{
    static MouseHandler* handler = new MouseHandler;
    return handler;
}

MouseHandler::MouseHandler() : clickedEdge(std::make_unique<TopoDS_Edge>())
{
    auto* broker = broker::SignalBrokerPrivate::inst();
    connect(broker, &broker::SignalBrokerPrivate::cameraMoved, this, &MouseHandler::cameraMoved);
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
    connect(this, &MouseHandler::nothingClicked, broker, &broker::SignalBrokerPrivate::nothingClicked);
}

MouseHandler::~MouseHandler() = default;

const TopoDS_Edge& MouseHandler::getClickedEdge() const { return *clickedEdge; }

void MouseHandler::setClickedEdge(const TopoDS_Edge& edge, unsigned index)
{
    *clickedEdge = edge;
    clickedEdgeIndex = index;
}

void MouseHandler::clearSelectedModel()
{
    if (clearTreeSelection)
        clearTreeSelection();
}

void MouseHandler::setIsSnapping(bool on)
{
    if (isSnapping == on)
        return;
    isSnapping = on;
    emit isSnappingChanged();
}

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
    if (orbits(btn, key)) {
        if (gOgreItem)
            gOgreItem->startRotating(x, y);
        return;
    }
    if (btn != Qt::LeftButton)
        return;
    if (key == Qt::ControlModifier) {
        setCursorShape(SizeAllCursor);
    } else if (cursorShape() == OpenHandCursor) {
        setCursorShape(ClosedHandCursor);
        emit handPressed(x, y);
    }
}

void MouseHandler::onMouseMove(float x, float y, int btn, int key)
{
    const double dx = x - lastX;
    const double dy = y - lastY;
    lastX = x;
    lastY = y;
    // A move whose button differs from the pressed one only adopts it, so a
    // drag whose press was missed moves nothing.
    if (btn != pressedButton) {
        pressedButton = btn;
        return;
    }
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
    pressedButton = 0;
    if (btn != Qt::LeftButton)
        return;
    const int shape = cursorShape();
    if (shape == ClosedHandCursor) {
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
        std::lock_guard lock(scene->mutex());
        scene->clearHighlightedVisual();
    }
    emit nothingHovered();
    emit mouseExited();
}

namespace {

// The pick under a view position given in item coordinates.
selection::Result pickAt(float x, float y)
{
    const double ratio = gOgreItem ? gOgreItem->devicePixelRatio() : 0;
    const auto r = float(ratio > 0 ? ratio : 1);
    return selection::VisualSelection::Get()->select(x * r, y * r);
}

} // namespace

void MouseHandler::onMouseClick(float x, float y, int, int modifiers)
{
    // Every click first reports where it landed: on the snap point while
    // there is one, else on what the pick hit.
    GeometryToolsModel* tools = GeometryToolsModel::Get();
    if (tools && tools->hasSnappedPos()) {
        const auto p = tools->getSnappedPos();
        emit snappedPositionClicked(p.x, p.y, p.z, modifiers);
    } else if (const selection::Result hit = gOgreItem ? pickAt(x, y) : selection::Result{.valid = false};
               hit.valid) {
        emit snappedPositionClicked(hit.point.x, hit.point.y, hit.point.z, modifiers);
    }
}

void MouseHandler::onMouseMoveNoButton(float x, float y)
{
    emit mouseMovedNoButton();
    // The hover snap: the grid on every move, the other rules on a picked
    // edge or face.
    GeometryToolsModel* tools = GeometryToolsModel::Get();
    if (!tools || tools->getSnapMode() == GeometrySnapModel::None)
        return;
    const selection::Result hit = pickAt(x, y);
    if (tools->getSnapMode() == GeometrySnapModel::Grid)
        tools->locateGrid(x, y, hit);
    else if (hit.hit && (hit.edge || hit.face))
        tools->snap(hit);
}

} // namespace vtl::gui
