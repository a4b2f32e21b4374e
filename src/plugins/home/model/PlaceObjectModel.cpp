/*
 * Computes a new world pose for one object from point pairs and applies it through
 * changeObjectPose. onOpenPane fixes the object and the mode; QML then sets the select mode, shows
 * points with setPointVisual, and calls one of the placeObject methods. Those differ only in the
 * function they hand to place, which reads the present pose, asks for the new one and applies it.
 * Failures go through RunReported, so they reach the user as a message and not QML as an
 * exception.
 */
#include "plugins/home/model/PlaceObjectModel.h"

#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/FrameGeometry.h"
#include "plugins/home/model/MoveFailure.h"

#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/Utils.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "visual/Scene.h"

#include <stdexcept>

namespace plugin::home {

namespace {

using Vec = vtl::rob::Vec3Template<double>;

Vec placeVec(const QVector3D& p)
{
    // Widened to double, so that the rotation arithmetic does not add float rounding to the picked
    // points.
    return {double(p.x()), double(p.y()), double(p.z())};
}

vtl::rob::PosTemplate<float> toPos(const QVector3D& p)
{
    return {p.x(), p.y(), p.z()};
}

} // namespace

PlaceObjectModel::PlaceObjectModel(QObject* parent) : QObject(parent)
{
    // Single shot, so this model stays with the object of the first pane opened after its
    // construction.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &PlaceObjectModel::onOpenPane,
                Qt::SingleShotConnection);
}

PlaceObjectModel::~PlaceObjectModel()
{
    m_selectMode = PlaceObjectSelectMode::None;
    // Takes the point markers out of the scene and ends the snapping that onOpenPane switched on;
    // both would otherwise outlast the pane. Scene and mouse handler may already be gone, hence
    // the null checks.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeAllPositionVisuals();
    if (auto* mouse = vtl::gui::MouseHandler::Get())
        mouse->setIsSnapping(false);
}

void PlaceObjectModel::setPlaceMode(PlaceMode mode)
{
    if (m_placeMode == mode)
        return;
    m_placeMode = mode;
    emit placeModeChanged(mode);
}

void PlaceObjectModel::setPlaceSelectMode(PlaceObjectSelectMode mode)
{
    m_selectMode = mode;
    emit placeSelectModeChanged(mode);
}

void PlaceObjectModel::onOpenPane(QVariantList args)
{
    RunReported(tr("Place Object"), [&] {
        // All arguments are checked before the first member is assigned, so a refused call leaves
        // the model as it was. Arguments 12 and 1 open object 12 in two point mode.
        if (args.size() != 2)
            throw std::logic_error("the place pane takes the object id and the placing mode");
        const unsigned id = args[0].toUInt();
        // A value that cannot be converted to a number also arrives as 0 and is refused here.
        if (id == 0 || !sdf::SdfManager::Exists(id))
            throw std::logic_error("object " + std::to_string(id) + " does not exist");
        const int mode = args[1].toInt();
        // The cast to PlaceMode below accepts any int, so the range has to be checked by hand.
        if (mode < 0 || mode > 2)
            throw std::logic_error("unknown placing mode " + std::to_string(mode));
        m_objectId = id;
        m_moveDataFollowing = true;
        m_selectMode = PlaceObjectSelectMode::None;
        setPlaceMode(PlaceMode(mode));
        const sdf::SdfObject* object = sdf::SdfManager::Get(id);
        m_objectType = int(vtl::gui::Utils::ObjectTypeToGui(object->getType()));
        emit objectTypeChanged(m_objectType);
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Place Object - ") + QString::fromStdString(object->getName()));
        if (auto* mouse = vtl::gui::MouseHandler::Get())
            mouse->setIsSnapping(true);
    });
}

void PlaceObjectModel::setMoveUlvarObjectEnabled(bool enabled)
{
    // Takes effect with the next placement; opening the pane sets it back to true.
    m_moveDataFollowing = enabled;
}

QVector3D PlaceObjectModel::getTranslate(QVector3D primaryFromPos, QVector3D primaryToPos, bool alongX, bool alongY,
                                         bool alongZ) const
{
    const QVector3D v = primaryToPos - primaryFromPos;
    // Axes that are switched off contribute 0: from (1, 2, 3) to (4, 6, 3) with only X on gives
    // (3, 0, 0).
    return {alongX ? v.x() : 0.0f, alongY ? v.y() : 0.0f, alongZ ? v.z() : 0.0f};
}

// Lets QML ask whether the points entered so far are usable. The place methods do not call it,
// they rely on the pose functions to throw.
bool PlaceObjectModel::isDataValid(int mode, QVector3D primaryFromPos, QVector3D primaryToPos,
                                   QVector3D axisXFromPos, QVector3D axisXToPos, QVector3D axisYFromPos,
                                   QVector3D axisYToPos) const
{
    // Exact comparisons: a NaN never equals, so it counts as different.
    auto differs = [](const QVector3D& a, const QVector3D& b) {
        return !(a.x() == b.x() && a.y() == b.y() && a.z() == b.z());
    };
    switch (PlaceMode(mode)) {
    case PlaceMode::OnePoint:
        return differs(primaryToPos, primaryFromPos);
    case PlaceMode::TwoPoint:
        // Each side needs two distinct points to give a direction. The test is exact, while
        // TwoPointPose also refuses lengths up to 1e-7, so a pair accepted here can still be
        // reported there.
        return differs(axisXFromPos, primaryFromPos) && differs(axisXToPos, primaryToPos);
    case PlaceMode::ThreePoint: {
        const Vec u = placeVec(axisXToPos) - placeVec(axisXFromPos);
        const Vec w = placeVec(axisYToPos) - placeVec(axisYFromPos);
        if (u.isZero() || w.isZero() || u.cross(w).isZero())
            return false;
        // Each triple must make a frame of its own.
        return AreFramePoints(primaryFromPos, axisXFromPos, axisYFromPos) &&
               AreFramePoints(primaryToPos, axisXToPos, axisYToPos);
    }
    }
    // Reached for a mode outside the enum, which counts as not valid.
    return false;
}

PlaceObjectModel::Pose PlaceObjectModel::TwoPointPose(const Pose& W, QVector3D qTrans, QVector3D qpFrom,
                                                      QVector3D qxFrom, QVector3D qpTo, QVector3D qxTo)
{
    const Vec from = placeVec(qxFrom) - placeVec(qpFrom);
    const Vec to = placeVec(qxTo) - placeVec(qpTo);
    // A direction of almost no length cannot define a rotation, so it is refused before
    // From2Vectors sees it.
    if (from.length() <= 1e-7 || to.length() <= 1e-7)
        throw std::invalid_argument("The points of a direction coincide");
    const auto R = vtl::rob::RotationTemplate<double>::From2Vectors(from, to);
    const Vec pivot = placeVec(qpFrom);
    // Makes the rotation turn about the primary point and not the world origin: a point p goes to
    // R * p + t, so the pivot lands on pivot + qTrans. With pivot (1, 0, 0), a quarter turn about
    // Z and qTrans (0, 0, 2), R * pivot is (0, 1, 0) and t is (1, -1, 2), which takes the pivot to
    // (1, 0, 2).
    const Vec t = pivot + placeVec(qTrans) - R * pivot;
    // Multiplied from the left because the motion is expressed in world coordinates.
    return Pose(vtl::rob::PosTemplate<double>(t), vtl::rob::OrientTemplate<double>(R)) * W;
}

PlaceObjectModel::Pose PlaceObjectModel::ThreePointPose(const Pose& W, QVector3D qTrans, QVector3D qpFrom,
                                                        QVector3D qxFrom, QVector3D qyFrom, QVector3D qpTo,
                                                        QVector3D qxTo, QVector3D qyTo)
{
    using Mode = vtl::gui::FrameUtil::Mode;
    const Pose F = FramePoseFromPoints(Mode::Position, qpFrom, qxFrom, qyFrom);
    Pose T = FramePoseFromPoints(Mode::Position, qpTo, qxTo, qyTo);
    // Only the orientation of the target triple is kept. The position comes from qTrans, so an
    // axis the user switched off stays unmoved even though qpTo differs along it.
    T.pos = vtl::rob::PosTemplate<double>(placeVec(qpFrom) + placeVec(qTrans));
    // F.inverse() expresses the object relative to the source frame, and T puts it back relative
    // to the target frame. If both frames have the same orientation, the result is W shifted by
    // qTrans.
    return T * F.inverse() * W;
}

template <typename F>
void PlaceObjectModel::place(F&& place)
{
    RunReported(tr("Place Object"), [&] {
        // A running simulation ends the call silently: no message and no change.
        if (vtl::simulation::Simulation::inst()->isInSimulation())
            return;
        if (m_objectId == 0)
            throw std::logic_error("no object to place");
        const Pose W = vtl::physics::GetWorldPose(m_objectId);
        // The parameter hides the method of the same name, so this calls the function passed in.
        // If it throws, the pose has not been touched yet.
        const Pose N = place(W);
        changeObjectPose(m_objectId, W, N, m_moveDataFollowing);
    });
}

void PlaceObjectModel::placeObject1(QVector3D qTrans)
{
    // One point pair says nothing about direction, so the orientation is kept.
    place([&](const Pose& W) { return Pose(W.pos + placeVec(qTrans), W.orient); });
}

void PlaceObjectModel::placeObject2(QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom, QVector3D qpTo,
                                    QVector3D qxTo)
{
    place([&](const Pose& W) { return TwoPointPose(W, qTrans, qpFrom, qxFrom, qpTo, qxTo); });
}

void PlaceObjectModel::placeObject3(QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom, QVector3D qyFrom,
                                    QVector3D qpTo, QVector3D qxTo, QVector3D qyTo)
{
    place([&](const Pose& W) { return ThreePointPose(W, qTrans, qpFrom, qxFrom, qyFrom, qpTo, qxTo, qyTo); });
}

void PlaceObjectModel::setPointVisual(float x, float y, float z)
{
    RunReported(tr("Place Object"), [&] {
        const QVector3D p(x, y, z);
        // The select mode decides which marker the point becomes, so it has to be set before this
        // call; with None nothing is drawn.
        switch (m_selectMode) {
        case PlaceObjectSelectMode::SelectPrimaryFrom:
            vtl::gui::Utils::AddPrimaryFrom(toPos(p));
            break;
        case PlaceObjectSelectMode::SelectPrimaryTo:
            vtl::gui::Utils::AddPrimaryTo(toPos(p));
            break;
        case PlaceObjectSelectMode::SelectAxisXPointFrom:
            vtl::gui::Utils::AddAxisXFrom(toPos(p));
            break;
        case PlaceObjectSelectMode::SelectAxisXPointTo:
            vtl::gui::Utils::AddAxisXTo(toPos(p));
            break;
        case PlaceObjectSelectMode::SelectAxisYPointFrom:
            vtl::gui::Utils::AddAxisYFrom(toPos(p));
            break;
        case PlaceObjectSelectMode::SelectAxisYPointTo:
            vtl::gui::Utils::AddAxisYTo(toPos(p));
            break;
        case PlaceObjectSelectMode::None:
            break;
        }
    });
}

// The preview helper highlights only the primary line.
void PlaceObjectModel::selectPrimaryLineVisual(bool select)
{
    RunReported(tr("Place Object"), [&] { vtl::gui::Utils::SetPrimaryLineSelected(select); });
}

void PlaceObjectModel::selectAxisXLineVisual(bool select)
{
    selectPrimaryLineVisual(select);
}

void PlaceObjectModel::selectAxisYLineVisual(bool select)
{
    selectPrimaryLineVisual(select);
}

} // namespace plugin::home

#include "moc_PlaceObjectModel.cpp"
