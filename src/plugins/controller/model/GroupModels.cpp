/*
 * Backs three QML panes that edit a mechanical unit group, add a unit to a group, and set a device
 * up as an external axis unit. Each model waits for the first paneOpened signal, takes its ids
 * from the signal's arguments and fills lists of entry objects that it owns and lends to QML. The
 * group pane edits its entries locally until modify() pushes a command built from them; the
 * external axis pane ends in an action invoked by create(). Broker signals keep the first two
 * panes in step with the station while they are open. Work that looks up station objects mostly
 * runs inside Guarded, as several of the lookups throw.
 */
#include "plugins/controller/model/GroupModels.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/command/UnitCommands.h"
#include "plugins/controller/model/ControllerModel.h"
#include "plugins/controller/model/PaneModelUtil.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "motion/Manager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "sdformat/SdfManager.h"

#include <algorithm>

namespace plugin::controller {

namespace {

using GroupIdNameActivatedModel = vtl::gui::IdNameActivatedModel;
using GroupIdNameModel = vtl::gui::IdNameModel;
using GroupUnit = vtl::motion::MechanicalUnit;
using GroupUnitGroup = vtl::motion::MechanicalUnitGroup;

// Reads through the Qt property system, so an entry without an "id" property yields 0 rather than
// failing.
uint idOf(const QObject* entry)
{
    return entry->property("id").toUInt();
}

bool activatedOf(const QObject* entry)
{
    return entry->property("activated").toBool();
}

// The string has to match the declared property: Qt would store an unknown name as a new dynamic
// property on the object, and activatedOf would not see the change on the real one.
void setEntryActivated(GroupIdNameActivatedModel* entry, bool value)
{
    entry->setProperty("activated", value);
}

void setTitle(const QString& title)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

} // namespace

// ---- MechanicalUnitGroupModel ----

MechanicalUnitGroupModel::MechanicalUnitGroupModel(QObject* parent) : QObject(parent)
{
    // Single shot ties the model to the first pane opened after its construction; later paneOpened
    // signals, meant for other panes, do not load it again. Without an assistant the model simply
    // stays empty.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &MechanicalUnitGroupModel::onOpenPane,
                Qt::SingleShotConnection);
}

// The robot entry and the unit entries are created without a parent, so nothing but this model
// frees them.
MechanicalUnitGroupModel::~MechanicalUnitGroupModel()
{
    delete robot;
    qDeleteAll(units);
}

void MechanicalUnitGroupModel::setName(const QString& value)
{
    Assign(this, name, value, &MechanicalUnitGroupModel::nameChanged);
}

void MechanicalUnitGroupModel::setCtrId(uint value)
{
    Assign(this, ctrId, value, &MechanicalUnitGroupModel::ctrIdChanged);
}

// Takes ownership of the entry and deletes the previous one. The comparison comes first because
// passing the current entry again would otherwise delete the object that is about to be kept.
void MechanicalUnitGroupModel::setRobot(GroupIdNameModel* value)
{
    if (robot == value)
        return;
    delete robot;
    robot = value;
    emit robotChanged();
}

void MechanicalUnitGroupModel::setSelectedMechanicalUnitId(int value)
{
    Assign(this, selectedMechanicalUnitId, value, &MechanicalUnitGroupModel::selectedMechanicalUnitIdChanged);
}

QQmlListProperty<GroupIdNameActivatedModel> MechanicalUnitGroupModel::extaxList()
{
    // Wraps the member list itself, not a copy, so QML sees the entries as they are now and has to
    // be told through extaxListChanged when they are replaced.
    return QQmlListProperty<GroupIdNameActivatedModel>(this, &units);
}

void MechanicalUnitGroupModel::onOpenPane(QVariantList args)
{
    Guarded("opening the mechanical unit group pane", [&] {
        if (args.size() < 2)
            throw std::invalid_argument("the group pane needs a controller id and a group id");
        init(args[0].toUInt(), args[1].toUInt());
        setTitle(tr("Mechanical Unit Group"));
    });
}

// Looks the group up anew on each call instead of caching a pointer, so a group that has gone
// shows up as an exception, not as a dangling pointer. Callers run it under Guarded.
GroupUnitGroup* MechanicalUnitGroupModel::group() const
{
    auto* found = vtl::motion::GetMechanicalUnitGroup(ctrId, groupId);
    if (!found)
        throw std::logic_error("controller " + std::to_string(ctrId) + " has no mechanical unit group " +
                               std::to_string(groupId));
    return found;
}

// Both ids must be set before refresh(), which finds the group through them.
void MechanicalUnitGroupModel::init(uint cid, uint mugid)
{
    setCtrId(cid);
    groupId = mugid;
    refresh();
    // Drops the connection of an earlier init; otherwise a second call would leave two handlers
    // and refresh twice for each change.
    disconnect(groupChanged);
    groupChanged = connect(vtl::broker::SignalBrokerPrivate::inst(),
                           &vtl::broker::SignalBrokerPrivate::mechanicalUnitGroupChanged, this, [this](uint id) {
                               Guarded("refreshing the group pane", [&] {
                                   if (id == groupId && refreshOnChange)
                                       refresh();
                               });
                               // Set again after each notification, whichever group it names, so
                               // that modify() suppresses one notification and not the ones that
                               // follow.
                               refreshOnChange = true;
                           });
}

// Rebuilds the pane from the group as it stands, so activations and removals not yet sent by
// modify() are lost. The signals come last, once the new entries are in place.
void MechanicalUnitGroupModel::refresh()
{
    GroupUnitGroup* g = group();
    name = QString::fromStdString(g->getName());
    if (g->manipulatorUnit) {
        delete robot;
        robot = new GroupIdNameModel(g->manipulatorUnit->getId(), g->manipulatorUnit->getName());
    }
    qDeleteAll(units);
    // qDeleteAll frees the entries but leaves their pointers in the list, so the list has to be
    // emptied before new ones are appended.
    units.clear();
    for (const GroupUnit* unit : g->deviceUnits)
        units.append(new GroupIdNameActivatedModel(static_cast<int>(unit->getId()), unit->getName(), unit->getActivated()));
    emit nameChanged();
    emit robotChanged();
    emit extaxListChanged();
}

// Removes the entry from the pane's list only. The group itself changes when modify() sends the
// remaining entries; an id not in the list does nothing.
void MechanicalUnitGroupModel::deleteExtaxUnit(uint euId)
{
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (idOf(units[i]) == euId) {
            delete units.takeAt(i);
            emit extaxListChanged();
            return;
        }
    }
}

void MechanicalUnitGroupModel::modify(const QString& newName)
{
    Guarded("modifying a mechanical unit group", [&] {
        // Cleared before the push, so that a change notification raised while the command executes
        // already finds it false and does not rebuild the entries the pane is showing.
        refreshOnChange = false;
        // The command gets the whole list as pairs of unit id and activation, for example (5,
        // true), (6, false); a unit deleted from the pane is absent from it.
        ModifyMechanicalUnitGroupCommand::Units list;
        for (const GroupIdNameActivatedModel* entry : units)
            list.emplace_back(idOf(entry), activatedOf(entry));
        vtl::CommandManager::inst()->pushInternal(new ModifyMechanicalUnitGroupCommand(ctrId, groupId, newName, list));
    });
}

bool MechanicalUnitGroupModel::isMechanicalUnitInUse(uint muId) const
{
    bool inUse = false;
    Guarded("checking a mechanical unit", [&] { inUse = vtl::controller::IsMechanicalUnitInUse(ctrId, group(), muId); });
    return inUse;
}

bool MechanicalUnitGroupModel::isManipulatorMover(uint muId) const
{
    bool mover = false;
    Guarded("checking a mechanical unit", [&] {
        const GroupUnitGroup* g = group();
        // A group without a manipulator unit has no mover, whatever id is asked for.
        mover = g->manipulatorUnit && MovingUnitId(*g) == muId;
    });
    return mover;
}

// Keeps at most one active unit besides the moving one when a unit is switched on. With units 4
// (moving), 5 and 6, where 4 and 5 are active, activating index 2 switches 5 off, leaves 4 on and
// switches 6 on. Activating the moving unit, or deactivating one, touches no other entry. Only the
// pane's entries change here.
void MechanicalUnitGroupModel::setExtaxUnitStatus(uint index, bool activated)
{
    Guarded("changing a unit's activation", [&] {
        if (index >= static_cast<uint>(units.size()))
            return;
        GroupIdNameActivatedModel* entry = units[index];
        const uint moving = MovingUnitId(*group());
        if (activated && idOf(entry) != moving)
            for (GroupIdNameActivatedModel* other : units)
                if (other != entry && activatedOf(other) && idOf(other) != moving)
                    setEntryActivated(other, false);
        setEntryActivated(entry, activated);
        emit extaxListChanged();
    });
}

// Tells whether activating the entry would clash with its counterpart, without changing anything.
// The counterpart of the moving unit is the first other active unit; that of any other unit is the
// moving unit, if active. An empty string means there is no conflict to report, which includes a
// bad index, no moving unit and no active counterpart.
QString MechanicalUnitGroupModel::getLogicAxisConflictMessage(uint index)
{
    QString message;
    Guarded("checking logical axes", [&] {
        if (index >= static_cast<uint>(units.size()))
            return;
        const GroupUnitGroup* g = group();
        const uint moving = MovingUnitId(*g);
        if (moving == 0)
            return;
        const GroupIdNameActivatedModel* entry = units[index];
        const GroupIdNameActivatedModel* other = nullptr;
        if (idOf(entry) == moving) {
            for (const GroupIdNameActivatedModel* candidate : units)
                if (candidate != entry && activatedOf(candidate) && idOf(candidate) != moving) {
                    other = candidate;
                    break;
                }
        } else {
            for (const GroupIdNameActivatedModel* candidate : units)
                if (idOf(candidate) == moving && activatedOf(candidate))
                    other = candidate;
        }
        if (!other)
            return;
        const GroupUnit* unit = vtl::motion::GetMechanicalUnit(ctrId, idOf(entry));
        const GroupUnit* otherUnit = vtl::motion::GetMechanicalUnit(ctrId, idOf(other));
        // The entries hold only ids and names, so either unit may no longer exist in the
        // controller; then there is nothing to compare.
        if (!unit || !otherUnit)
            return;
        const Activation clash = AxisClash(*unit, *otherUnit);
        // The arg call with several strings replaces all markers in one pass, so a unit name that
        // itself contains "%2" is left as it is.
        if (clash.clash)
            message = tr("Set as active failed: Logical axis %3 of %1 conflicts with %2")
                          .arg(QString::fromStdString(unit->getName()), QString::fromStdString(otherUnit->getName()),
                               QString::number(clash.axis));
    });
    return message;
}

// ---- AddMechanicalUnitModel ----

AddMechanicalUnitModel::AddMechanicalUnitModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &AddMechanicalUnitModel::onOpenPane,
                Qt::SingleShotConnection);
}

AddMechanicalUnitModel::~AddMechanicalUnitModel()
{
    // The handlers change the unit list, so they are cut off before its entries are freed.
    disconnect(removed);
    disconnect(added);
    qDeleteAll(units);
}

void AddMechanicalUnitModel::setControllerId(uint value)
{
    Assign(this, controllerId, value, &AddMechanicalUnitModel::controllerIdChanged);
}

void AddMechanicalUnitModel::setMugId(uint value)
{
    Assign(this, mugId, value, &AddMechanicalUnitModel::mugIdChanged);
}

QQmlListProperty<GroupIdNameModel> AddMechanicalUnitModel::mechanicalUnitList()
{
    return QQmlListProperty<GroupIdNameModel>(this, &units);
}

void AddMechanicalUnitModel::onOpenPane(QVariantList args)
{
    Guarded("opening the add mechanical unit pane", [&] {
        if (args.size() < 2)
            throw std::invalid_argument("the add pane needs a controller id and a group id");
        controllerId = args[0].toUInt();
        mugId = args[1].toUInt();
        const GroupUnitGroup* group = vtl::motion::GetMechanicalUnitGroup(controllerId, mugId);
        const bool hasRobot = group && group->hasManipulatorUnit();
        std::vector<const GroupUnit*> offered;
        // Offers units that belong to no group yet, and leaves out those with a manipulator if the
        // target group already has one. A group that is not found counts as having none.
        for (const auto& [id, unit] : vtl::motion::GetMechanicalUnits(controllerId))
            if (!unit->group && !(unit->useManipulator() && hasRobot))
                offered.push_back(unit);
        // Sorted by id so that the order shown does not depend on the container's.
        std::sort(offered.begin(), offered.end(),
                  [](const GroupUnit* a, const GroupUnit* b) { return a->getId() < b->getId(); });
        for (const GroupUnit* unit : offered)
            units.append(new GroupIdNameModel(unit->getId(), unit->getName()));
        emit mechanicalUnitListChanged();
        using B = vtl::broker::SignalBrokerPrivate;
        removed = connect(B::inst(), &B::mechanicalUnitRemoved, this, [this](uint controller, uint unit) {
            // The broker reports units of all controllers; those of others do not concern this
            // list.
            if (controller != controllerId)
                return;
            for (qsizetype i = 0; i < units.size(); ++i)
                if (idOf(units[i]) == unit) {
                    delete units.takeAt(i);
                    break;
                }
            emit mechanicalUnitListChanged();
        });
        added = connect(B::inst(), &B::mechanicalUnitAdded, this, [this](uint controller, uint unitId) {
            if (controller != controllerId)
                return;
            const GroupUnit* unit = vtl::motion::GetMechanicalUnit(controller, unitId);
            if (!unit || unit->useManipulator())
                return;
            // A unit added while the pane is open goes to the end, not to its place by id.
            units.append(new GroupIdNameModel(unit->getId(), unit->getName()));
            emit mechanicalUnitListChanged();
        });
        setTitle(tr("Add Mechanical Unit to Mechanical Unit Group"));
        // The ids were written directly to the fields above, so their signals are sent here, when
        // the list is already filled for whoever reacts to them.
        emit controllerIdChanged();
        emit mugIdChanged();
    });
}

// ---- SetAsExternalAxisUnitModel ----

SetAsExternalAxisUnitModel::SetAsExternalAxisUnitModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &SetAsExternalAxisUnitModel::onOpenPane,
                Qt::SingleShotConnection);
}

SetAsExternalAxisUnitModel::~SetAsExternalAxisUnitModel()
{
    qDeleteAll(frames);
}

void SetAsExternalAxisUnitModel::setDeviceId(uint value)
{
    Assign(this, deviceId, value, &SetAsExternalAxisUnitModel::deviceIdChanged);
}

void SetAsExternalAxisUnitModel::setControllerId(uint value)
{
    Assign(this, controllerId, value, &SetAsExternalAxisUnitModel::controllerIdChanged);
}

void SetAsExternalAxisUnitModel::setName(const QString& value)
{
    Assign(this, name, value, &SetAsExternalAxisUnitModel::nameChanged);
}

void SetAsExternalAxisUnitModel::setCurrentFrameIndex(int value)
{
    Assign(this, currentFrameIndex, value, &SetAsExternalAxisUnitModel::currentFrameIndexChanged);
}

QQmlListProperty<GroupIdNameModel> SetAsExternalAxisUnitModel::frameList()
{
    return QQmlListProperty<GroupIdNameModel>(this, &frames);
}

void SetAsExternalAxisUnitModel::onOpenPane(QVariantList args)
{
    Guarded("opening the external axis unit pane", [&] {
        if (args.isEmpty())
            throw std::invalid_argument("the external axis unit pane needs a device id");
        deviceId = args[0].toUInt();
        emit deviceIdChanged();
        // Id 0 means no device was chosen: the pane keeps its empty frame list and no title is
        // set.
        if (deviceId == 0)
            return;
        auto* device = sdf::SdfManager::Get<vtl::layout::Device>(deviceId);
        if (!device)
            throw std::logic_error("object " + std::to_string(deviceId) + " is no device");
        deviceName = QString::fromStdString(device->getName());
        // Has an effect only if a task and controller were chosen before the pane opened;
        // otherwise setTaskId() produces the name later.
        refreshName();
        const std::vector<unsigned> controllers = ControllerIds();
        for (vtl::layout::DeviceFrame* frame : device->getDeviceFrames()) {
            if (!frame->isMountingFrame())
                continue;
            // A frame used in any controller is left out, not just one used in the selected
            // controller, which may not be known yet at this point.
            const bool inUse = std::any_of(controllers.begin(), controllers.end(), [&](unsigned id) {
                return vtl::motion::IsDeviceFrameInUse(id, frame->getId());
            });
            if (!inUse)
                frames.append(new GroupIdNameModel(frame->getId(), frame->getName()));
        }
        // Selects the first free frame, or -1 if there is none, which create() turns into frame id
        // 0.
        currentFrameIndex = frames.isEmpty() ? -1 : 0;
        emit frameListChanged();
        emit currentFrameIndexChanged();
        setTitle(tr("Set as External Axis Unit"));
    });
}

// Choosing a task also selects the controller it belongs to, and does so before refreshName(),
// which needs that controller's id. Task 0 leaves the controller as it was, and the name is then
// not renewed.
void SetAsExternalAxisUnitModel::setTaskId(uint id)
{
    if (id == taskId)
        return;
    taskId = id;
    emit taskIdChanged();
    Guarded("choosing a task", [&] {
        if (id != 0)
            if (auto* controller = vtl::controller::GetControllerFromTask(id))
                setControllerId(controller->getId());
        refreshName();
    });
}

// Derives the name from the device name and the chosen controller. It replaces whatever the name
// holds, so text set through setName() is lost when the task changes.
void SetAsExternalAxisUnitModel::refreshName()
{
    if (taskId == 0 || controllerId == 0)
        return;
    name = ControllerModel::inst()->nextControllerObjName(deviceName, controllerId);
    emit nameChanged();
}

// Does nothing until both a task and a controller are set, or if the controller has no group.
void SetAsExternalAxisUnitModel::create()
{
    if (taskId == 0 || controllerId == 0)
        return;
    const GroupUnitGroup* first = nullptr;
    // Picks the group with the lowest id, independent of the container's order: of groups 7, 3 and
    // 5 it takes 3.
    for (const auto& [id, group] : vtl::motion::GetMechanicalUnitGroups(controllerId))
        if (!first || group->getId() < first->getId())
            first = group;
    if (!first)
        return;
    // The range check precedes the access, so an index of -1 or one past the end gives frame id 0
    // instead of reading outside the list.
    const uint frameId =
        currentFrameIndex >= 0 && currentFrameIndex < frames.size() ? idOf(frames[currentFrameIndex]) : 0u;
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.setAsExternalAxisUnit"),
                                             {deviceId, controllerId, first->getId(), frameId, name});
}

} // namespace plugin::controller

#include "moc_GroupModels.cpp"
