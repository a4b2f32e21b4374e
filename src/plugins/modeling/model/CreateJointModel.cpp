/*
 * Holds an editable copy of one joint, kept in the base frame of the mechanism, and converts it to
 * world coordinates when it is stored. initData must come first, as it sets the parent, converts
 * an existing joint or proposes a new one. Jogging is a separate cycle over the snapshot of the
 * child link: getChildLinkPose records the poses, jogPreviewedJoint moves the geometry relative to
 * them and resetChildLinkPose restores them. Displayed limits differ from stored ones by the
 * nominal zero and the sense of rotation, and a pair of static functions converts between them.
 */
#include "plugins/modeling/model/CreateJointModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/CreateMechanismModel.h"

#include "physics/World.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/NameManager.h"
#include "visual/Scene.h"

#include <cmath>
#include <numbers>

namespace plugin::modeling {

namespace {

using Pos = vtl::rob::PosTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;

Vec3 jointVector(const QVector3D& v)
{
    return Vec3(double(v.x()), double(v.y()), double(v.z()));
}

// Narrows to float for QML. The joint itself keeps its double values until the pane writes a
// vector back.
QVector3D jointQVector(double x, double y, double z)
{
    return QVector3D(float(x), float(y), float(z));
}

}  // namespace

CreateJointModel::CreateJointModel(QObject* parent) : QObject(parent) {}

CreateJointModel::~CreateJointModel()
{
    // A jog never outlives its pane: the child link goes back where it was.
    if (!snapshot.isEmpty()) {
        // An exception must not leave a destructor, so a failing restore is reported here.
        try {
            resetChildLinkPose();
        } catch (const std::exception& error) {
            ShowMessage(tr("The child link could not be put back: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    qDeleteAll(links);
}

void CreateJointModel::setName(const QString& text)
{
    if (text == joint.name)
        return;
    joint.name = text;
    emit nameChanged();
}

void CreateJointModel::setParentLinkId(uint id)
{
    if (id == joint.parentLinkId)
        return;
    joint.parentLinkId = id;
    emit parentLinkIdChanged();
}

void CreateJointModel::setChildLinkId(uint id)
{
    if (id == joint.childLinkId)
        return;
    joint.childLinkId = id;
    emit childLinkIdChanged();
}

void CreateJointModel::setIsActive(bool on)
{
    if (on == joint.isActive)
        return;
    joint.isActive = on;
    // A plain inactive joint carries no index of its own: the definition
    // hands it the next free inactive index when it is stored.
    if (!on)
        joint.index = 0;
    emit isActiveChanged();
}

void CreateJointModel::setIndex(uint index)
{
    if (index == joint.index)
        return;
    joint.index = index;
    emit indexChanged();
}

CreateJointModel::JointType CreateJointModel::getJointType() const
{
    // Any stored type other than "prismatic" reads as revolute.
    return joint.type == "prismatic" ? JointType::Prismatic : JointType::Revolute;
}

void CreateJointModel::setJointType(JointType type)
{
    const std::string text = type == JointType::Prismatic ? "prismatic" : "revolute";
    if (text == joint.type)
        return;
    joint.type = text;
    emit jointTypeChanged();
}

QVector3D CreateJointModel::getPos() const
{
    return jointQVector(joint.pos.x, joint.pos.y, joint.pos.z);
}

// The point is taken in the base frame of the mechanism, as everywhere in this copy; worldJoint
// converts it later.
void CreateJointModel::setPos(const QVector3D& p)
{
    joint.pos = Pos(jointVector(p));
    emit posChanged();
}

QVector3D CreateJointModel::getDir() const
{
    return jointQVector(joint.dir.x, joint.dir.y, joint.dir.z);
}

void CreateJointModel::setDir(const QVector3D& d)
{
    joint.dir = jointVector(d);
    emit dirChanged();
}

void CreateJointModel::setMinLimit(double value)
{
    // The comparison is relative, so a value that differs only by rounding sends no signal. The
    // same holds for the maximum limit and the nominal zero.
    if (qFuzzyCompare(value, joint.minLimit))
        return;
    joint.minLimit = value;
    emit minLimitChanged();
}

void CreateJointModel::setMaxLimit(double value)
{
    if (qFuzzyCompare(value, joint.maxLimit))
        return;
    joint.maxLimit = value;
    emit maxLimitChanged();
}

void CreateJointModel::setReversed(bool on)
{
    if (on == joint.reversed)
        return;
    joint.reversed = on;
    emit reversedChanged();
}

void CreateJointModel::setNominalZero(double value)
{
    if (qFuzzyCompare(value, joint.nominalZero))
        return;
    joint.nominalZero = value;
    emit nominalZeroChanged();
}

bool CreateJointModel::isManipulator() const
{
    return parentModel && parentModel->getMechanismType() == CreateMechanismModel::kManipulator;
}

// Besides serving the pane, this decides in worldJoint whether an inactive joint may keep index 7.
bool CreateJointModel::oldJ3Possible() const
{
    return parentModel && parentModel->getKinematicConfig() == KinematicConfig::RRRRRR_P;
}

void CreateJointModel::initData(uint id, CreateMechanismModel* parent)
{
    if (!parent) {
        ShowMessage(tr("The joint pane was opened without its mechanism definition."));
        return;
    }
    // Id 0 asks for a new joint and is not looked up. Both checks precede the first assignment, so
    // a refused call changes nothing.
    if (id != 0 && parent->joints.count(id) == 0) {
        ShowMessage(tr("The joint to edit is no longer part of the mechanism definition."));
        return;
    }
    jointId = id;
    parentModel = parent;
    const Pose& base = parent->baseFramePose;
    if (id != 0) {
        joint = parent->joints.at(id);
        // The definition stores joints in world coordinates. With an unrotated base at (100, 0,
        // 0), a joint at (150, 0, 0) becomes (50, 0, 0). The direction takes only the rotation,
        // because shifting the base must not change it.
        joint.pos = base.inverseTransform(joint.pos);
        joint.dir = base.rotation().inverse() * joint.dir;
    } else {
        joint = Joint();
        auto* names = vtl::gui::NameManager::Get();
        joint.name = names ? names->nextName(parent, QStringLiteral("J"), 1, 0, 0) : QStringLiteral("J_1");
        joint.index = parent->nextActiveJointIndex;
        // The first joint must start at the base link, so its parent is fixed. A later one is
        // proposed to continue the chain from the child link of the last joint, and that choice
        // stays open.
        if (parent->joints.empty()) {
            joint.parentLinkId = parent->baseLinkId;
            isParentLinkEnabled = false;
        } else {
            joint.parentLinkId = parent->joints.rbegin()->second.childLinkId;
            isParentLinkEnabled = true;
        }
    }
    if (links.isEmpty()) {
        for (const auto& [linkId, link] : parent->links)
            links.push_back(new vtl::gui::IdNameModel(linkId, link.name.toStdString()));
    }
    // The record was assigned as a whole, past the setters, so each property is announced here
    // once all members are consistent.
    emit jointIdChanged();
    emit nameChanged();
    emit parentLinkIdChanged();
    emit childLinkIdChanged();
    emit isActiveChanged();
    emit indexChanged();
    emit jointTypeChanged();
    emit posChanged();
    emit dirChanged();
    emit minLimitChanged();
    emit maxLimitChanged();
    emit reversedChanged();
    emit nominalZeroChanged();
    emit linksChanged();
    emit isParentLinkEnabledChanged();
}

// The joint being edited is left out, so keeping its own index does not count as a clash.
bool CreateJointModel::isIndexUsed(uint index) const
{
    if (!parentModel)
        return false;
    for (const auto& [id, other] : parentModel->joints)
        if (id != jointId && other.index == index)
            return true;
    return false;
}

// Returns the joint that has this link as its child, or 0 when there is none.
uint CreateJointModel::getLinkParentJoint(uint linkId) const
{
    if (!parentModel)
        return 0;
    for (const auto& [id, other] : parentModel->joints)
        if (other.childLinkId == linkId)
            return id;
    return 0;
}

QString CreateJointModel::jointName(uint id) const
{
    if (!parentModel)
        return {};
    const auto found = parentModel->joints.find(id);
    return found == parentModel->joints.end() ? QString() : found->second.name;
}

// Returns nothing, but records the world pose of each geometry of the link as the rest position
// for jogging. It has to run before the first jog: taken in the middle of one, the moved poses
// would become the rest position.
void CreateJointModel::getChildLinkPose(uint childLinkId)
{
    if (!parentModel)
        return;
    const auto found = parentModel->links.find(childLinkId);
    if (found == parentModel->links.end())
        return;
    try {
        for (unsigned id : found->second.geometryIds)
            snapshot.insert(id, vtl::physics::GetWorldPose(id));
    } catch (const std::exception& error) {
        // A partly filled snapshot would move only some of the geometry, so it is emptied and
        // later jogs do nothing.
        snapshot.clear();
        ShowMessage(tr("The child link cannot be jogged: %1").arg(QString::fromUtf8(error.what())));
    }
}

// The value is absolute, counted from the snapshot and not from the last jog: 10 followed by 20
// ends at 20, not 30. It is an angle in degrees for a revolute joint and a distance along the axis
// for a prismatic one.
void CreateJointModel::jogPreviewedJoint(double value, JointType jointType)
{
    if (!parentModel || snapshot.isEmpty())
        return;
    const Pose& base = parentModel->baseFramePose;
    const Pos axisPoint = base * joint.pos;
    Vec3 axis = base.rotation() * joint.dir;
    const double length = std::sqrt(axis.dot(axis));
    // A zero direction defines no axis, and dividing by its length would yield invalid poses.
    if (length < 1e-12)
        return;
    // Needed for both joint types: a direction of (0, 0, 2) with value 5 must shift by 5, not 10,
    // and the quaternion below needs a unit axis.
    axis = axis / length;
    Pose motion;
    if (jointType == JointType::Prismatic) {
        motion = Pose(Pos(axis * value));
    } else {
        // A quaternion takes half the angle. For 90 degrees about Z the half is 45 degrees, giving
        // about (0.7071, 0, 0, 0.7071).
        const double half = value * std::numbers::pi / 180.0 / 2;
        const Pose turn(Pos(0, 0, 0), vtl::rob::OrientTemplate<double>(std::cos(half), std::sin(half) * axis.x,
                                                                        std::sin(half) * axis.y,
                                                                        std::sin(half) * axis.z));
        const Pose at(axisPoint);
        // Moves the axis point to the origin, turns and moves back, so that points on the axis
        // stay put. With the axis along Z through (10, 0, 0) and 90 degrees, (11, 0, 0) goes to
        // (1, 0, 0), then (0, 1, 0), then (10, 1, 0).
        motion = at * turn * at.inverse();
    }
    try {
        // The motion is in world coordinates and therefore stands to the left of the recorded
        // pose.
        for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
            vtl::physics::SetWorldPose(it.key(), motion * it.value());
    } catch (const std::exception& error) {
        ShowMessage(tr("The child link cannot be jogged: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateJointModel::resetChildLinkPose()
{
    // The snapshot is emptied before any pose is set. If a call throws, the jog still counts as
    // ended and the destructor does not try again.
    const QHash<unsigned, Pose> taken = std::exchange(snapshot, {});
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        vtl::physics::SetWorldPose(it.key(), it.value());
}

// Reverses the conversion of initData. The parent is used unchecked, so callers must test it
// first.
Joint CreateJointModel::worldJoint() const
{
    // Works on a copy, so the pane's record stays in the base frame and storing it twice does not
    // apply the base pose twice.
    Joint world = joint;
    const Pose& base = parentModel->baseFramePose;
    world.pos = base * joint.pos;
    world.dir = base.rotation() * joint.dir;
    // Only the old J3 keeps a fixed index among inactive joints; the others
    // get theirs from the definition, so no two share one.
    if (!world.isActive && !(oldJ3Possible() && world.index == 7))
        world.index = 0;
    return world;
}

void CreateJointModel::createJoint()
{
    if (!parentModel)
        return;
    try {
        Joint world = worldJoint();
        parentModel->createJoint(0, world);
    } catch (const std::exception& error) {
        ShowMessage(tr("The joint cannot be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateJointModel::modifyJoint()
{
    if (!parentModel)
        return;
    try {
        Joint world = worldJoint();
        parentModel->modifyJoint(jointId, world);
    } catch (const std::exception& error) {
        ShowMessage(tr("The joint cannot be changed: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateJointModel::setPreviewedJointVisible(const QVector3D& position, const QVector3D& direction)
{
    if (parentModel)
        parentModel->showPreviewedAxis(position, direction);
}

void CreateJointModel::setPreJointInvisible()
{
    // Goes straight to the scene, so the preview can be hidden even when the definition no longer
    // exists.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setPreviewedJointInvisible();
}

QVariantList CreateJointModel::shownLimits() const
{
    const auto [lower, upper] = ShownLimits(joint.minLimit, joint.maxLimit, joint.nominalZero, joint.reversed);
    return {lower, upper};
}

void CreateJointModel::storeLimits(double lower, double upper)
{
    // Expects limits as shownLimits returns them, converted with the nominal zero and reversal
    // that are current at the time of the call.
    const auto [minimum, maximum] = StoredLimits(lower, upper, joint.nominalZero, joint.reversed);
    setMinLimit(minimum);
    setMaxLimit(maximum);
}

std::pair<double, double> CreateJointModel::ShownLimits(double minLimit, double maxLimit, double nominalZero,
                                                       bool reversed)
{
    const double lower = minLimit + nominalZero;
    const double upper = maxLimit + nominalZero;
    // Negating swaps the order of the bounds, so they change places to keep the lower one first.
    // Limits -90 and 120 with nominal zero 10 become -80 and 130, and reversed they show as -130
    // and 80.
    return reversed ? std::pair(-upper, -lower) : std::pair(lower, upper);
}

std::pair<double, double> CreateJointModel::StoredLimits(double lower, double upper, double nominalZero,
                                                        bool reversed)
{
    // Undoes the reversal before the offset, the opposite order to ShownLimits: -130 and 80 become
    // -80 and 130, then -90 and 120 with nominal zero 10. The pair on the right is complete before
    // either variable is overwritten.
    if (reversed)
        std::tie(lower, upper) = std::pair(-upper, -lower);
    return {lower - nominalZero, upper - nominalZero};
}

}  // namespace plugin::modeling

#include "moc_CreateJointModel.cpp"
