/*
 * Holds the values of a work object while a pane edits them, and writes them as a new object or as
 * a change to an existing one. onOpenPane picks the mode and loads defaults or the stored object.
 * The setters keep a value and signal it, and many also refresh the reference poses of the two
 * pose editors; changes of robhold, ufprog and ufmec redraw the preview as well. Poses form a
 * chain: the user frame is relative to the wrist, the parent part or the task frame, and the
 * object frame to the user frame or to a mechanical unit's frame.
 */
#include "plugins/taskdata/model/CreateWobjModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/TaskDataAddon.h"
#include "plugins/taskdata/command/WObjCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Manipulator.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/Utils.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QVariant>

#include <cmath>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

constexpr const char* kWho = "CreateWobjModel";
// The list entry for no unit. It must not reach the stored data, so ufmecValue turns it into an
// empty string.
const QString kNone = QStringLiteral("None");

using WobjPose = CreateWobjModel::Pose;

QVector3D narrowPos(const WobjPose& pose)
{
    return QVector3D(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z));
}

// The scalar part q1 goes last, as QVector4D is ordered x, y, z, w: q1 = 1 with the rest 0 becomes
// (0, 0, 0, 1).
QVector4D narrowOrient(const WobjPose& pose)
{
    return QVector4D(float(pose.orient.q2), float(pose.orient.q3), float(pose.orient.q4), float(pose.orient.q1));
}

// Values from QML come in single precision. One that equals the kept value
// narrowed is that value, unchanged: the kept double precision stays, so a
// frame loaded and applied untouched is saved as it was.
bool setPos(WobjPose& pose, const QVector3D& p)
{
    // A kept 0.1 comes back from QML as the float 0.1f, about 0.1000000015 in double precision.
    // Comparing in single precision finds them equal, so 0.1 stays.
    if (narrowPos(pose) == p)
        return false;
    pose.pos = vtl::rob::PosTemplate<double>(p.x(), p.y(), p.z());
    return true;
}

bool setOrient(WobjPose& pose, QQuaternion q)
{
    // Normalized before the comparison, which goes component by component: (0, 0, 0, 2) becomes
    // (0, 0, 0, 1) and matches a kept orientation of that value.
    q.normalize();
    const QVector4D narrowed = narrowOrient(pose);
    // A quaternion and its negative describe the same rotation, so a flipped sign is no change
    // either.
    if (narrowed == QVector4D(q.x(), q.y(), q.z(), q.scalar())
        || narrowed == -QVector4D(q.x(), q.y(), q.z(), q.scalar()))
        return false;
    pose.orient = vtl::rob::OrientTemplate<double>(q.scalar(), q.x(), q.y(), q.z());
    return true;
}

void reportWobjFailure(const QString& what, const std::exception& error)
{
    emit vtl::ActionManager::inst()->actionFailed(what, QString::fromUtf8(error.what()));
}

}  // namespace

CreateWobjModel::CreateWobjModel(QObject* parent)
    : QObject(parent), m_ufEditor(new vtl::gui::PoseEditorModel(this)), m_ofEditor(new vtl::gui::PoseEditorModel(this))
{
    // The parent is kept by id and its name is looked up on each read, so a rename needs no more
    // than the notification. Id 0 means no parent.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::itemRenamed, this,
            [this](uint id, const QString&) {
                if (id != 0 && id == m_parentId)
                    emit parentNameChanged();
            });
    // These run inside the setters, before the setters refresh the editors' reference poses. That
    // works because the preview computes its poses from the members and not from the editors.
    connect(this, &CreateWobjModel::robholdChanged, this, &CreateWobjModel::setFramePreviewVisual);
    connect(this, &CreateWobjModel::ufprogChanged, this, &CreateWobjModel::setFramePreviewVisual);
    connect(this, &CreateWobjModel::ufmecChanged, this, &CreateWobjModel::setFramePreviewVisual);
    // Single shot: the model takes the arguments of the next opening only, and later openings do
    // not reload it.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateWobjModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateWobjModel::~CreateWobjModel() = default;

// The lowest task id, or 0 when there are no tasks: ids 12, 7 and 9 give 7.
unsigned CreateWobjModel::firstTaskId()
{
    unsigned first = 0;
    for (const auto& entry : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Task))
        if (first == 0 || entry.first < first)
            first = entry.first;
    return first;
}

vtl::task::Task* CreateWobjModel::task() const
{
    return vtl::gui::LookupObject<vtl::task::Task>(m_taskId);
}

// Zero is ignored and the current task stays. Any other id rebuilds the unit list and proposes a
// new name, so a caller with a name of its own must set it afterwards, as getWObjData does.
void CreateWobjModel::setTaskId(uint taskId)
{
    if (taskId == 0)
        return;
    m_taskId = taskId;
    rebuildMuList();
    setWobjName(getNextName());
    emit taskIdChanged();
    updateReferencePoses();
}

void CreateWobjModel::setWobjId(uint id)
{
    m_wobjId = id;
    emit wobjIdChanged();
}

void CreateWobjModel::setWobjName(const QString& name)
{
    m_name = name;
    emit wobjNameChanged();
}

void CreateWobjModel::setRobhold(bool value)
{
    if (value != m_robhold) {
        m_robhold = value;
        emit robholdChanged();
    }
    // Runs for an unchanged flag too, since the task or the parent may have changed in the
    // meantime.
    updateReferencePoses();
}

void CreateWobjModel::setUfprog(bool value)
{
    if (value != m_ufprog) {
        m_ufprog = value;
        emit ufprogChanged();
    }
    updateReferencePoses();
}

QString CreateWobjModel::parentName() const
{
    const auto* part = vtl::gui::LookupObject(m_parentId);
    return part ? QString::fromStdString(part->getName()) : QString();
}

void CreateWobjModel::setUfmec(const QString& name)
{
    if (name == m_ufmec)
        return;
    m_ufmec = name;
    const int index = m_muList.indexOf(name);
    // A name that is not in the list is still kept as the unit, but the index stays where it was.
    if (index >= 0 && index != m_ufmecIndex) {
        m_ufmecIndex = index;
        emit ufmecIndexChanged();
    }
    emit ufmecChanged();
    updateReferencePoses();
}

// Both the None entry and an empty name give an empty string, which unitFrame reads as no unit.
std::string CreateWobjModel::ufmecValue() const
{
    return m_ufmec == kNone ? std::string() : m_ufmec.toStdString();
}

QVector3D CreateWobjModel::uframePos() const { return narrowPos(m_uframe); }
QVector4D CreateWobjModel::uframeOrient() const { return narrowOrient(m_uframe); }
QVector3D CreateWobjModel::oframePos() const { return narrowPos(m_oframe); }
QVector4D CreateWobjModel::oframeOrient() const { return narrowOrient(m_oframe); }

// Moves only the index; the unit itself changes through setUfmec.
void CreateWobjModel::setUfmecIndex(int index)
{
    if (index == m_ufmecIndex)
        return;
    m_ufmecIndex = index;
    emit ufmecIndexChanged();
}

void CreateWobjModel::setIsCreateMode(bool value)
{
    if (value == m_createMode)
        return;
    m_createMode = value;
    emit isCreateModeChanged();
}

QStringList CreateWobjModel::UnitChoices(vtl::motion::MechanicalUnitGroup* group)
{
    // None comes first and is the whole list when there is no group, so the choice is never empty.
    QStringList choices{kNone};
    if (!group)
        return choices;
    vtl::motion::MechanicalUnit* robot = group->getManipulatorUnit();
    for (vtl::motion::MechanicalUnit* unit : group->deviceUnits) {
        // A unit without a mounting frame is left out, since unitFrame places the user frame on
        // that frame.
        if (!unit || unit->mountingFrame == 0)
            continue;
        // The unit that moves the robot's own base is not offered.
        if (robot && robot->baseFrameMovedBy == unit->getId())
            continue;
        choices << QString::fromStdString(unit->getName());
    }
    return choices;
}

void CreateWobjModel::rebuildMuList()
{
    m_muList = UnitChoices(nullptr);
    if (m_taskId != 0) {
        // A task that its controller does not run (yet) has no units to offer.
        vtl::controller::MotionTask* motion = nullptr;
        try {
            motion = vtl::controller::GetMotionTask(m_taskId);
        } catch (const std::out_of_range&) {
        }
        m_muList = UnitChoices(motion ? motion->getMechanicalUnitGroup() : nullptr);
    }
    emit muListChanged();
}

QString CreateWobjModel::getNextName()
{
    return vtl::gui::Guarded(kWho, "naming the work object", QStringLiteral("Workobject_"),
                             [&] { return Names()->nextTaskDataName(QStringLiteral("Workobject"), m_taskId); });
}

// Falls back to a default pose when there is no task or no controller. An std::out_of_range from
// getController counts as having none.
WobjPose CreateWobjModel::taskFrame() const
{
    vtl::task::Task* t = task();
    vtl::ControllerInterface* controller = nullptr;
    if (t) {
        try {
            controller = t->getController();
        } catch (const std::out_of_range&) {
        }
    }
    return controller ? controller->getTaskFramePose() : WobjPose();
}

WobjPose CreateWobjModel::userFrameBase() const
{
    vtl::task::Task* t = task();
    if (!t)
        return {};
    // The order sets the priority: a held work object follows the wrist even if it has a parent.
    if (m_robhold)
        return vtl::physics::GetWorldPose(t->getWristId());
    // The id can outlast its part, so existence is checked; a missing part leads to the task
    // frame.
    if (m_parentId != 0 && sdf::SdfManager::Exists(m_parentId))
        return vtl::physics::GetWorldPose(m_parentId);
    return taskFrame();
}

// The frame of the chosen unit in world coordinates. No unit, no controller, a frame of another
// type or an exception during the lookup all lead to the task frame.
WobjPose CreateWobjModel::unitFrame() const
{
    vtl::task::Task* t = task();
    const std::string unit = ufmecValue();
    if (!t || unit.empty())
        return taskFrame();
    try {
        if (vtl::ControllerInterface* controller = t->getController()) {
            const unsigned frame = controller->getMountingFrameId(m_taskId, unit);
            if (frame != 0 && sdf::SdfManager::IsA(frame, sdf::ObjectType::DeviceFrame))
                return vtl::physics::GetWorldPose(frame);
        }
    } catch (const std::exception&) {
    }
    return taskFrame();
}

WobjPose CreateWobjModel::objectFrameReference() const
{
    // The product takes the user frame from its base into the world: without rotation, a base at x
    // = 100 and a user frame at x = 50 give 150. With ufprog false the unit determines the frame
    // and m_uframe is not used.
    return m_ufprog ? userFrameBase() * m_uframe : unitFrame();
}

void CreateWobjModel::updateReferencePoses()
{
    // Without a task there is no base to measure from, so the editors keep their last reference.
    if (!task())
        return;
    vtl::gui::Guarded(kWho, "updating the reference frames", [&] {
        m_ufEditor->setReferencePose(userFrameBase());
        m_ofEditor->setReferencePose(objectFrameReference());
    });
}

void CreateWobjModel::createUserFrame(vtl::gui::FrameUtil::Mode mode, QVector3D p1, QVector3D p2, QVector3D p3)
{
    vtl::gui::Guarded(kWho, "making the user frame", [&] {
        const WobjPose world = vtl::gui::FrameUtil::GetFramePose(mode, p1, p2, p3);
        // The points give a world pose, but the stored frame is relative to its base. This
        // reverses the product in objectFrameReference: world x = 150 over a base at x = 100 is
        // kept as 50.
        m_uframe = world.relativeTo(userFrameBase());
        emit uframePosChanged();
        emit uframeOrientChanged();
    });
}

void CreateWobjModel::createObjectFrame(vtl::gui::FrameUtil::Mode mode, QVector3D p1, QVector3D p2, QVector3D p3)
{
    vtl::gui::Guarded(kWho, "making the object frame", [&] {
        const WobjPose world = vtl::gui::FrameUtil::GetFramePose(mode, p1, p2, p3);
        // Stored relative to the object editor's reference pose, as the user frame is to its base.
        m_oframe = world.relativeTo(m_ofEditor->getReferencePose());
        emit oframePosChanged();
        emit oframeOrientChanged();
    });
}

bool CreateWobjModel::pointsMakeFrame(QVector3D p1, QVector3D p2, QVector3D p3)
{
    // Two coinciding points leave a direction undefined, so nearly equal ones are refused first.
    if (qFuzzyCompare(p1, p2) || qFuzzyCompare(p1, p3) || qFuzzyCompare(p2, p3))
        return false;
    // The length is twice the area of the triangle. It is 0 for points on one line, such as x = 0,
    // 1 and 2 on the x axis.
    return QVector3D::crossProduct(p2 - p1, p3 - p1).length() != 0.0f;
}

void CreateWobjModel::setUframePos(QVector3D p)
{
    setPos(m_uframe, p);
    emit uframePosChanged();
    // With ufprog set, the object frame is measured from the user frame, so moving the latter
    // moves the object editor's reference.
    updateReferencePoses();
}

void CreateWobjModel::setUframeRot(QQuaternion q)
{
    setOrient(m_uframe, q);
    emit uframeOrientChanged();
}

void CreateWobjModel::setOframePos(QVector3D p)
{
    setPos(m_oframe, p);
    emit oframePosChanged();
}

void CreateWobjModel::setOframeRot(QQuaternion q)
{
    setOrient(m_oframe, q);
    emit oframeOrientChanged();
}

// Resets flags, unit and both frames to their defaults. The frames are assigned directly, so their
// signals and the editors are served explicitly. The name is not touched; onOpenPane sets it
// afterwards.
void CreateWobjModel::initModelData()
{
    setRobhold(false);
    setUfprog(true);
    setUfmec(QString());
    m_uframe = WobjPose();
    m_oframe = WobjPose();
    emitFramesChanged();
    updateUframeEditor();
    updateOframeEditor();
}

bool CreateWobjModel::createWorkObject(QString wobjName)
{
    const vtl::rob::WObjData value(m_robhold, m_ufprog, ufmecValue(), m_uframe, m_oframe);
    // Success is read from the returned id: an invalid QVariant counts as failure.
    const QVariant id = vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.createWobjdata"), {m_taskId, m_parentId, wobjName, QVariant::fromValue(value)});
    return id.isValid();
}

// The checks come before the command is pushed, so a refused value leaves no undo step. Failures
// are reported under the action's name and return false.
bool CreateWobjModel::modifyWorkObject(QString wobjName)
{
    try {
        const vtl::rob::WObjData value(m_robhold, m_ufprog, ufmecValue(), m_uframe, m_oframe);
        const auto* item = vtl::gui::LookupObject<vtl::task::WObjDataItem>(m_wobjId);
        if (!item)
            throw std::invalid_argument(std::to_string(m_wobjId) + " names no work object");
        // With ufprog false a mechanical unit carries the user frame, so one must be named. The
        // None entry arrives here as an empty string and is refused.
        if (!m_ufprog && value.ufmec.empty())
            throw std::logic_error("ufmec cannot be empty when ufprog is false");
        // Checked against the task of the stored object, not the one selected in the pane.
        CheckWObjUnit(item->getTaskId(), value);
        vtl::CommandManager::inst()->pushInternal(new ModifyWObjCommand(m_wobjId, wobjName, value, m_parentId));
        return true;
    } catch (const std::exception& error) {
        reportWobjFailure(QStringLiteral("vtl.modifyWobjdata"), error);
        return false;
    }
}

void CreateWobjModel::getWObjData(uint wobjId)
{
    vtl::gui::Guarded(kWho, "loading the work object", [&] {
        m_wobjId = wobjId;
        const auto* item = vtl::gui::LookupObject<vtl::task::WObjDataItem>(wobjId);
        if (!item)
            throw std::invalid_argument(std::to_string(wobjId) + " names no work object");
        // Comes first because it replaces the name with a proposed one; the stored name is set
        // further down.
        setTaskId(item->getTaskId());
        rebuildMuList();
        const vtl::rob::WObjData value = item->getWobjDataAsIs();
        // Parent and frames are in place before the flags and the unit are set, because those
        // setters redraw the preview from them.
        m_parentId = item->getParentPartId();
        m_uframe = value.uframe;
        m_oframe = value.oframe;
        emitFramesChanged();
        updateUframeEditor();
        updateOframeEditor();
        emit parentNameChanged();
        setWobjName(QString::fromStdString(item->getName()));
        setRobhold(value.robhold);
        setUfprog(value.ufprog);
        // An empty unit is shown as None only when ufprog is false. With ufprog true it stays
        // empty, and a stored unit name is shown in either case.
        setUfmec(value.ufprog || !value.ufmec.empty() ? QString::fromStdString(value.ufmec) : kNone);
    });
}

void CreateWobjModel::setFramePreviewVisual()
{
    if (!task())
        return;
    vtl::gui::Guarded(kWho, "showing the preview frames", [&] {
        WobjPose user;
        if (m_ufprog) {
            user = userFrameBase() * m_uframe;
        } else {
            // Stricter than unitFrame, which would fall back to the task frame: a named unit
            // without a device frame throws, so no preview is drawn at a place the unit does not
            // have.
            const std::string unit = ufmecValue();
            if (!unit.empty()) {
                const unsigned frame = task()->getController()->getMountingFrameId(m_taskId, unit);
                if (!sdf::SdfManager::IsA(frame, sdf::ObjectType::DeviceFrame))
                    throw std::logic_error("no device frame found");
            }
            user = unitFrame();
        }
        // The poses are multiplied in full precision and narrowed to float only for display.
        vtl::gui::Utils::AddPreviewUserFrame(vtl::rob::PoseTemplate<float>(user));
        vtl::gui::Utils::AddPreviewObjectFrame(vtl::rob::PoseTemplate<float>(user * m_oframe));
    });
}

void CreateWobjModel::setParentInputChecked(bool checked)
{
    // Dropping the previous connection first keeps repeated calls with true from handling one
    // selection twice.
    disconnect(m_parentInput);
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (checked && selection)
        m_parentInput = connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                                &CreateWobjModel::onTreeSelectionChanged);
}

void CreateWobjModel::onTreeSelectionChanged()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection)
        return;
    const std::vector<unsigned> ids = selection->getSelectedIds();
    // Only a single, different selection counts; an empty or multiple one leaves the parent as it
    // is.
    if (ids.size() != 1 || ids.front() == m_parentId)
        return;
    const auto* object = vtl::gui::LookupObject(ids.front());
    // Selecting something that is not a part clears the parent.
    m_parentId = object && object->isType(sdf::ObjectType::Part) ? ids.front() : 0;
    emit parentNameChanged();
}

void CreateWobjModel::clearParent()
{
    m_parentId = 0;
    emit parentNameChanged();
    // Without a parent the user frame is based on the task frame, or still on the wrist if robhold
    // is set, so the references are computed again.
    updateReferencePoses();
}

void CreateWobjModel::emitFramesChanged()
{
    emit uframePosChanged();
    emit uframeOrientChanged();
    emit oframePosChanged();
    emit oframeOrientChanged();
}

void CreateWobjModel::updateUframeEditor()
{
    m_ufEditor->setPanePose(m_uframe);
    updateReferencePoses();
}

void CreateWobjModel::updateOframeEditor()
{
    // Both callers run updateUframeEditor first, which has already refreshed this editor's
    // reference pose.
    m_ofEditor->setPanePose(m_oframe);
}

void CreateWobjModel::onOpenPane(QVariantList args)
{
    auto setTitle = [](const QString& title) {
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(title);
    };
    // No arguments means creating on the current task, which is not changed here.
    if (args.isEmpty()) {
        setIsCreateMode(true);
        initModelData();
        setWobjName(getNextName());
        setTitle(tr("Create Workobject"));
        return;
    }
    if (args.size() != 2) {
        vtl::AppLogger::inst().error("CreateWobjModel: the pane takes no arguments or two");
        return;
    }
    // Two arguments are an id and a tree item type. The type decides whether the id names a task
    // or a work object.
    const uint id = args.at(0).toUInt();
    const int type = args.at(1).toInt();
    if (type == int(vtl::gui::TreeItemType::WObjGroup)) {
        setIsCreateMode(true);
        // Task 0: the tool bar's opening, on the station's first task.
        setTaskId(id != 0 ? id : firstTaskId());
        initModelData();
        setWobjName(getNextName());
        setTitle(tr("Create Workobject"));
    } else if (type == int(vtl::gui::TreeItemType::WObjData)) {
        setIsCreateMode(false);
        setWobjId(id);
        getWObjData(id);
        // The title uses m_name, so it must come after getWObjData has loaded the stored name.
        setTitle(tr("Modify Workobject - ") + m_name);
    } else {
        vtl::AppLogger::inst().error("CreateWobjModel: the pane opens for a work-object group or a work object");
    }
}

}  // namespace plugin::taskdata

#include "moc_CreateWobjModel.cpp"
