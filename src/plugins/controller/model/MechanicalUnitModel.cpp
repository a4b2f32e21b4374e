/*
 * Backs the pane that creates or modifies a controller's mechanical unit. Opening it stores the
 * two ids and runs init(), where unit id 0 means create and any other id loads that unit. In
 * create mode the choices cascade: the device picks the mounting frames on offer, and the frame
 * picks the joints put in the table. In modify mode loadUnit fills the same lists and table from
 * the existing unit instead. The table owns its joint rows and announces changes both as an item
 * model and as a list property, while JointConfigsFromList turns such rows into joint
 * configurations.
 */
#include "plugins/controller/model/MechanicalUnitModel.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/model/ControllerModel.h"
#include "plugins/controller/model/PaneModelUtil.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Mechanism.h"
#include "motion/Manager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"

#include <QQmlListReference>

#include <algorithm>

namespace plugin::controller {

namespace {

// The property refers to the list itself and not to a copy, so the list has to live as long as its
// owner.
QQmlListProperty<vtl::gui::IdNameModel> listProperty(QObject* owner, QList<vtl::gui::IdNameModel*>& list)
{
    return QQmlListProperty<vtl::gui::IdNameModel>(owner, &list);
}

// The rows belong to the list and are deleted here. Nothing is announced, so callers emit the
// matching signal themselves.
void clearList(QList<vtl::gui::IdNameModel*>& list)
{
    qDeleteAll(list);
    list.clear();
}

// Makes a fresh row for a joint no unit has configured yet: the logical axis starts equal to the
// joint index, so joint 2 starts on axis 2, and the soft limits start equal to the mechanical
// ones. The caller takes over the row.
JointModel* rowOf(const vtl::layout::Joint& joint)
{
    const auto [lower, upper] = joint.convertToNominalLimits(joint.lower, joint.upper);
    const int index = static_cast<int>(joint.getIndex());
    return new JointModel(index, index, lower, upper);
}

} // namespace

// ---- JointModel ----

JointModel::JointModel(int jointIndex_, int logicalAxis_, double lower, double upper)
    : JointModel(jointIndex_, logicalAxis_, lower, upper, lower, upper)
{
}

// The shorter constructor passes its two limits twice, which makes the soft and mechanical ranges
// equal at first.
JointModel::JointModel(int jointIndex_, int logicalAxis_, double softLower_, double softUpper_, double mechLower_,
                       double mechUpper_)
    : jointIndex(jointIndex_)
    , logicalAxis(logicalAxis_)
    , softLower(softLower_)
    , softUpper(softUpper_)
    , mechLower(mechLower_)
    , mechUpper(mechUpper_)
{
}

// Accepts the shapes in which a list of joints can arrive in a QVariant: a QML list reference, a
// list of object pointers or a list of variants. Other values throw, while an empty list gives an
// empty result.
std::vector<vtl::motion::JointConfig> JointConfigsFromList(const QVariant& list)
{
    QList<QObject*> objects;
    if (list.canConvert<QQmlListReference>()) {
        const auto reference = list.value<QQmlListReference>();
        if (!reference.isValid())
            throw std::invalid_argument("the joint list is no valid list reference");
        for (qsizetype i = 0; i < reference.count(); ++i)
            objects << reference.at(i);
    } else if (list.canConvert<QList<QObject*>>() && list.metaType() != QMetaType::fromType<QVariantList>()) {
        // The metatype test in the condition keeps a plain variant list out of this branch, so
        // that its elements are unwrapped one by one below.
        objects = list.value<QList<QObject*>>();
    } else if (list.canConvert<QVariantList>()) {
        // An element that holds no object gives a null pointer, which the cast below filters out.
        for (const QVariant& element : list.toList())
            objects << element.value<QObject*>();
    } else {
        throw std::invalid_argument("the joint list is no list");
    }
    std::vector<vtl::motion::JointConfig> configs;
    // Objects that are not joint rows are skipped without an error, so the result can be shorter
    // than the input. The configuration takes the upper limit before the lower, the reverse of the
    // JointModel constructors.
    for (QObject* object : objects)
        if (auto* joint = qobject_cast<JointModel*>(object))
            configs.push_back({static_cast<unsigned>(joint->jointIndex), static_cast<unsigned>(joint->logicalAxis),
                               joint->softUpper, joint->softLower});
    return configs;
}

// ---- JointTableModel ----

JointTableModel::JointTableModel(QObject* parent) : QAbstractTableModel(parent) {}

JointTableModel::~JointTableModel()
{
    qDeleteAll(joints);
}

int JointTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invalid root index has rows, as Qt expects of a table model.
    return parent.isValid() ? 0 : static_cast<int>(joints.size());
}

int JointTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

// The value depends on the row and the role only, so every column of a row gives the same answer
// for a role.
QVariant JointTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= joints.size())
        return {};
    const JointModel* joint = joints[index.row()];
    switch (role) {
    case JointIndexRole:
        return joint->jointIndex;
    case LogicalAxisRole:
        return joint->logicalAxis;
    case SoftLowerRole:
        return joint->softLower;
    case SoftUpperRole:
        return joint->softUpper;
    case MechLowerRole:
        return joint->mechLower;
    case MechUpperRole:
        return joint->mechUpper;
    // Standard roles such as the display role end here, so a delegate has to ask for the named
    // roles.
    default:
        return {};
    }
}

// Cells are not marked editable; values change through the setJoint methods.
Qt::ItemFlags JointTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QHash<int, QByteArray> JointTableModel::roleNames() const
{
    // Starts from the base names so that the standard roles stay reachable from QML beside the
    // added ones.
    QHash<int, QByteArray> roles = QAbstractTableModel::roleNames();
    roles.insert(JointIndexRole, "jointIndex");
    roles.insert(LogicalAxisRole, "logicalAxis");
    roles.insert(SoftLowerRole, "softLower");
    roles.insert(SoftUpperRole, "softUpper");
    roles.insert(MechLowerRole, "mechLower");
    roles.insert(MechUpperRole, "mechUpper");
    return roles;
}

QQmlListProperty<JointModel> JointTableModel::jointList()
{
    return QQmlListProperty<JointModel>(this, &joints);
}

// Finds a row by joint index, since the two need not agree: with rows for joints 3 and 5, joint 5
// is in row 1. Returns -1 when there is none.
int JointTableModel::rowOf(int jointIndex) const
{
    for (int row = 0; row < joints.size(); ++row)
        if (joints[row]->jointIndex == jointIndex)
            return row;
    return -1;
}

// An unknown joint index is ignored. The axis is stored as given; whether another joint has it
// already is a separate question for hasDuplicateLogicalAxis.
void JointTableModel::setJointLogicalAxis(int jointIndex, int logicalAxis)
{
    const int row = rowOf(jointIndex);
    if (row < 0)
        return;
    joints[row]->logicalAxis = logicalAxis;
    // Covers columns 0 to 3, the full width from columnCount, because each cell of the row serves
    // this role.
    emit dataChanged(index(row, 0), index(row, 3), {LogicalAxisRole});
}

// Takes the joint index, not the row, and changes the soft limit alone; the mechanical one stays
// as it was loaded.
void JointTableModel::setJointSoftUpper(int jointIndex, double value)
{
    const int row = rowOf(jointIndex);
    if (row < 0)
        return;
    joints[row]->softUpper = value;
    emit dataChanged(index(row, 0), index(row, 3), {SoftUpperRole});
}

void JointTableModel::setJointSoftLower(int jointIndex, double value)
{
    const int row = rowOf(jointIndex);
    if (row < 0)
        return;
    joints[row]->softLower = value;
    emit dataChanged(index(row, 0), index(row, 3), {SoftLowerRole});
}

// Leaves out the joint being asked about, so its own axis is no clash. With joint 1 on axis 1 and
// joint 2 on axis 2, asking for joint 1 and axis 2 gives true, and for joint 2 and axis 2 gives
// false.
bool JointTableModel::hasDuplicateLogicalAxis(int jointIndex, uint logicalAxis) const
{
    for (const JointModel* joint : joints)
        if (joint->jointIndex != jointIndex && static_cast<uint>(joint->logicalAxis) == logicalAxis)
            return true;
    return false;
}

// The rows are deleted between the begin and end of a reset, so views drop their indexes and don't
// read freed rows. jointListChanged then tells users of the list property, which does not follow
// model resets.
void JointTableModel::clear()
{
    beginResetModel();
    qDeleteAll(joints);
    joints.clear();
    endResetModel();
    emit jointListChanged();
}

// Takes ownership of the row, which clear() or the destructor later deletes.
void JointTableModel::append(JointModel* joint)
{
    beginResetModel();
    // A parent would delete the row as well, so it is detached and the table stays the only owner.
    joint->setParent(nullptr);
    joints.append(joint);
    endResetModel();
    emit jointListChanged();
}

// Lets updateJointList collect joints from the tip towards the base and still show them from base
// to tip.
void JointTableModel::prepend(JointModel* joint)
{
    beginResetModel();
    joints.prepend(joint);
    endResetModel();
    emit jointListChanged();
}

// ---- MechanicalUnitModel ----

MechanicalUnitModel::MechanicalUnitModel(QObject* parent)
    : QObject(parent), jointTable(new JointTableModel(this)), poseModel(new vtl::gui::PoseEditorModel(this))
{
    // Single shot: the model answers the first pane opening after its construction.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &MechanicalUnitModel::onOpenPane,
                Qt::SingleShotConnection);
}

// The table and the pose model are children of this object and go with it; only the unparented
// rows of the two lists need deleting here.
MechanicalUnitModel::~MechanicalUnitModel()
{
    clearList(extAxes);
    clearList(mountingFrames);
}

void MechanicalUnitModel::setName(const QString& value)
{
    Assign(this, name, value, &MechanicalUnitModel::nameChanged);
}
void MechanicalUnitModel::setManipulatorName(const QString& value)
{
    Assign(this, manipulatorName, value, &MechanicalUnitModel::manipulatorNameChanged);
}
void MechanicalUnitModel::setUseManipulator(bool value)
{
    Assign(this, useManipulator, value, &MechanicalUnitModel::useManipulatorChanged);
}
void MechanicalUnitModel::setUseExternalAxis(bool value)
{
    Assign(this, useExternalAxis, value, &MechanicalUnitModel::useExternalAxisChanged);
}
void MechanicalUnitModel::setCurrentExtAxisIndex(int value)
{
    Assign(this, currentExtAxisIndex, value, &MechanicalUnitModel::currentExtAxisIndexChanged);
}
void MechanicalUnitModel::setCurrentMountingFrameIndex(int value)
{
    Assign(this, currentMountingFrameIndex, value, &MechanicalUnitModel::currentMountingFrameIndexChanged);
}
void MechanicalUnitModel::setIsMuActivated(bool value)
{
    Assign(this, isMuActivated, value, &MechanicalUnitModel::isMuActivatedChanged);
}
void MechanicalUnitModel::setIsCreateMode(bool value)
{
    Assign(this, isCreateMode, value, &MechanicalUnitModel::isCreateModeChanged);
}
void MechanicalUnitModel::setControllerId(uint value)
{
    Assign(this, controllerId, value, &MechanicalUnitModel::controllerIdChanged);
}
// Loads nothing by itself; init() reads the id when the pane opens.
void MechanicalUnitModel::setMechanicalUnitId(uint value)
{
    Assign(this, mechanicalUnitId, value, &MechanicalUnitModel::mechanicalUnitIdChanged);
}

QQmlListProperty<vtl::gui::IdNameModel> MechanicalUnitModel::extAxisList()
{
    return listProperty(this, extAxes);
}

QQmlListProperty<vtl::gui::IdNameModel> MechanicalUnitModel::mountingFrameList()
{
    return listProperty(this, mountingFrames);
}

// Expects the controller id first and the unit id second, where 0 asks for a new unit. With fewer
// arguments it throws before anything is changed.
void MechanicalUnitModel::onOpenPane(QVariantList args)
{
    Guarded("opening the mechanical unit pane", [&] {
        if (args.size() < 2)
            throw std::invalid_argument("the mechanical unit pane needs a controller id and a unit id");
        setControllerId(args[0].toUInt());
        mechanicalUnitId = args[1].toUInt();
        emit mechanicalUnitIdChanged();
        // Needs both ids already set, and has to come before the title, which depends on the mode
        // it chooses.
        init();
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(isCreateMode ? tr("Create Mechanical Unit")
                                                              : tr("Modify Mechanical Unit"));
    });
}

void MechanicalUnitModel::init()
{
    isCreateMode = mechanicalUnitId == 0;
    emit isCreateModeChanged();
    if (!isCreateMode) {
        loadUnit();
        // Reached only once the unit has loaded, since loadUnit throws otherwise. The unique
        // connection keeps a repeated init() from handling each update twice.
        connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::updateExternalAxisBaseFrames,
                this, &MechanicalUnitModel::onUpdateExternalAxisBaseFrames, Qt::UniqueConnection);
        return;
    }
    name = ControllerModel::inst()->nextControllerObjName(QStringLiteral("MechanismUnit"), controllerId);
    emit nameChanged();
    useExternalAxis = true;
    clearList(extAxes);
    // By id, so the list keeps one order over openings.
    std::vector<vtl::layout::Device*> devices;
    // Only devices with a device frame are offered. They are collected first because they are
    // sorted before the rows are made.
    sdf::SdfManager::ForEach<vtl::layout::Device>([&](unsigned, vtl::layout::Device* device) {
        if (device->hasDeviceFrame())
            devices.push_back(device);
    });
    std::sort(devices.begin(), devices.end(), [](auto* a, auto* b) { return a->getId() < b->getId(); });
    for (vtl::layout::Device* device : devices)
        extAxes.append(new vtl::gui::IdNameModel(device->getId(), device->getName()));
    currentExtAxisIndex = 0;
    emit extAxisListChanged();
    emit currentExtAxisIndexChanged();
    emit useExternalAxisChanged();
    // Preselects the first device, which fills the mounting frames and, through them, the joint
    // table.
    if (!extAxes.isEmpty())
        updateMountingFrameList(0);
}

// Asks every controller and not just the one being edited, so a frame taken by a unit elsewhere
// counts as in use too.
bool MechanicalUnitModel::deviceFrameInUse(uint frameId)
{
    for (const unsigned id : ControllerIds())
        if (vtl::motion::IsDeviceFrameInUse(id, frameId))
            return true;
    return false;
}

// The counterpart for a device used as a whole, again over all controllers; it decides whether
// "None" is offered as a mounting frame.
bool MechanicalUnitModel::isDeviceInUseWithoutMountingFrame(uint deviceId)
{
    for (const unsigned id : ControllerIds())
        if (vtl::motion::IsDeviceInUseWithoutMountingFrame(id, deviceId))
            return true;
    return false;
}

// `index` is a row of extAxes, not a device id. Does nothing in modify mode, where the frame comes
// from the unit.
void MechanicalUnitModel::updateMountingFrameList(int index)
{
    if (!isCreateMode || index < 0 || index >= extAxes.size())
        return;
    // Emptied and announced first, so if the device is not found the pane shows an empty list and
    // not the previous device's frames.
    clearList(mountingFrames);
    currentMountingFrameIndex = 0;
    emit mountingFrameListChanged();
    emit currentMountingFrameIndexChanged();
    const uint deviceId = extAxes[index]->property("id").toUInt();
    auto* device = sdf::SdfManager::Get<vtl::layout::Device>(deviceId);
    if (!device)
        return;
    // A device with two mounting frames, one of them taken, offers the free one, followed by
    // "None" if no unit uses the whole device.
    for (vtl::layout::DeviceFrame* frame : device->getDeviceFrames())
        if (frame->isMountingFrame() && !deviceFrameInUse(frame->getId()))
            mountingFrames.append(new vtl::gui::IdNameModel(frame->getId(), frame->getName()));
    // Id 0 stands for no mounting frame, and updateJointList then takes the joints of the whole
    // device.
    if (!isDeviceInUseWithoutMountingFrame(deviceId))
        mountingFrames.append(new vtl::gui::IdNameModel(0, tr("None").toStdString()));
    currentMountingFrameIndex = 0;
    // Runs before the signals, and after the new list is complete because it reads the chosen row
    // from it.
    updateJointList(index, 0);
    emit mountingFrameListChanged();
    emit currentMountingFrameIndexChanged();
}

// Both arguments are rows of the lists extAxes and mountingFrames. A row out of range returns
// before the table is touched.
void MechanicalUnitModel::updateJointList(int extAxisIndex, int frameIndex)
{
    if (extAxisIndex < 0 || frameIndex < 0 || extAxisIndex >= extAxes.size() || frameIndex >= mountingFrames.size())
        return;
    jointTable->clear();
    if (!isCreateMode)
        return;
    auto* device = sdf::SdfManager::Get<vtl::layout::Device>(extAxes[extAxisIndex]->property("id").toUInt());
    if (!device)
        return;
    const uint frameId = mountingFrames[frameIndex]->property("id").toUInt();
    if (frameId == 0) {
        // Without a mounting frame there is no chain to follow, so the device's joints are taken
        // in the order it lists them.
        for (const vtl::layout::Joint* joint : device->joints)
            jointTable->append(rowOf(*joint));
        return;
    }
    for (vtl::layout::DeviceFrame* frame : device->getDeviceFrames()) {
        if (frame->getId() != frameId)
            continue;
        // Climbs from the link that carries the frame to the root, so only joints that move the
        // frame are listed and those on other branches are left out. A chain J1, J2, J3 is visited
        // as J3, J2, J1, and prepending restores the order. Inactive joints get no row, but the
        // climb goes on through them.
        for (const vtl::layout::Link* link = frame->getParentLink(); link && link->parentJoint;
             link = link->parentJoint->getParentLink())
            if (link->parentJoint->active)
                jointTable->prepend(rowOf(*link->parentJoint));
        break;
    }
}

// Fills the pane from an existing unit. A missing unit or mechanism throws, which also keeps
// init() from connecting to base frame updates.
void MechanicalUnitModel::loadUnit()
{
    auto* unit = vtl::motion::GetMechanicalUnit(controllerId, mechanicalUnitId);
    if (!unit)
        throw std::logic_error("controller " + std::to_string(controllerId) + " has no mechanical unit " +
                               std::to_string(mechanicalUnitId));
    name = QString::fromStdString(unit->getName());
    emit nameChanged();
    isMuActivated = unit->getActivated();
    useManipulator = unit->useManipulator();
    useExternalAxis = unit->useExternalAxis();
    auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(unit->mechanismId);
    if (!mechanism)
        throw std::logic_error("mechanical unit " + unit->getName() + " drives no mechanism");
    if (useManipulator) {
        manipulatorName = QString::fromStdString(mechanism->getName());
        emit manipulatorNameChanged();
    } else {
        // An existing unit shows its own frame as the only row, or "None" with id 0 when it was
        // made without one or the frame can't be found.
        clearList(mountingFrames);
        auto* frame =
            unit->mountingFrame != 0 ? sdf::SdfManager::Get<vtl::layout::DeviceFrame>(unit->mountingFrame) : nullptr;
        mountingFrames.append(frame ? new vtl::gui::IdNameModel(frame->getId(), frame->getName())
                                    : new vtl::gui::IdNameModel(0, tr("None").toStdString()));
        emit mountingFrameListChanged();
    }
    clearList(extAxes);
    extAxes.append(new vtl::gui::IdNameModel(mechanism->getId(), mechanism->getName()));
    jointTable->clear();
    emit extAxisListChanged();
    for (const auto& record : unit->getJoints()) {
        const vtl::layout::Joint* joint = mechanism->getJoint(record.index);
        // Soft limits come from the unit's record and mechanical limits from the joint itself.
        // Both go through the same joint's conversion, so the four values of a row can be
        // compared.
        const auto [softLower, softUpper] = joint->convertToNominalLimits(record.softLower, record.softUpper);
        const auto [mechLower, mechUpper] = joint->convertToNominalLimits(joint->lower, joint->upper);
        jointTable->append(new JointModel(static_cast<int>(record.index), static_cast<int>(record.logicalAxis),
                                          softLower, softUpper, mechLower, mechUpper));
    }
    poseModel->setPanePose(unit->getBaseFrame());
    // These flags were set at the top but are announced only now, so handlers find the lists, the
    // table and the base frame already filled.
    emit useManipulatorChanged();
    emit useExternalAxisChanged();
    emit isMuActivatedChanged();
}

// Hands the new base frame to the motion task of every task, not only those of the controller
// shown in the pane.
void MechanicalUnitModel::onUpdateExternalAxisBaseFrames(uint id, const vtl::rob::PoseTemplate<double>& pose)
{
    Guarded("moving external axis base frames", [&] {
        // Ids are gathered first and used afterwards, so no motion task is updated while the
        // object manager is still being iterated. Tasks without a motion task are skipped.
        std::vector<unsigned> tasks;
        sdf::SdfManager::ForEach<vtl::task::Task>([&](unsigned taskId, vtl::task::Task*) { tasks.push_back(taskId); });
        for (const unsigned taskId : tasks)
            if (auto* motion = vtl::controller::GetMotionTask(taskId))
                motion->updateExternalAxisBaseFrame(id, pose);
    });
}

} // namespace plugin::controller

#include "moc_MechanicalUnitModel.cpp"
