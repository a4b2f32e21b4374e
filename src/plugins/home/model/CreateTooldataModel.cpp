/*
 * Backs a pane that creates or modifies tool data, and shows the tool frame in the 3D scene
 * meanwhile. Opening the pane loads the fields through initTooldata, which then sets the reference
 * pose and draws the preview. On confirmation value() gathers the fields into one ToolData for the
 * command. For a modification the model also keeps the name and data as last stored, which serve
 * as the command's old state and supply what the pane does not show.
 */
#include "plugins/home/model/CreateTooldataModel.h"

#include "plugins/home/command/TaskDataCommands.h"
#include "plugins/home/model/TaskDataPaneSupport.h"

#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <exception>

namespace plugin::home {

namespace {

using TooldataPose = vtl::rob::PoseTemplate<double>;
constexpr const char* kCreateTooldataWho = "CreateTooldataModel";

template <typename T>
void writeTooldata(QObject* model, T& member, const T& value, void (CreateTooldataModel::*notify)())
{
    // The cast is unchecked, so model must be a CreateTooldataModel. Equal values return without a
    // signal, which stops binding loops.
    if (member == value)
        return;
    member = value;
    emit(static_cast<CreateTooldataModel*>(model)->*notify)();
}

} // namespace

// The transient id names this pane's frame visual in the scene for the model's whole life; the
// destructor removes the visual by the same id. The pose editor is a child of the model and is
// deleted with it.
CreateTooldataModel::CreateTooldataModel(QObject* parent)
    : QObject(parent), m_poseEditor(new vtl::gui::PoseEditorModel(this)),
      m_previewId(sdf::SdfManager::GenerateTransientId())
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->createPreviewedFrameVisual(m_previewId, false);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateTooldataModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateTooldataModel::~CreateTooldataModel()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePreviewedFrameVisual(m_previewId);
}

void CreateTooldataModel::onOpenPane(const QVariantList& args)
{
    vtl::gui::Guarded(kCreateTooldataWho, "opening the pane", [&] {
        if (args.size() != 1 && args.size() != 2) {
            vtl::AppLogger::inst().error("The tool data pane opens with a task id and optionally a tool data id");
            return;
        }
        m_taskId = args[0].toUInt();
        // Only creation falls back to the first task; a modification keeps the task id it was
        // given, even 0.
        if (args.size() == 1 && m_taskId == 0)
            m_taskId = FirstTaskId();
        emit taskIdChanged();
        if (args.size() == 2) {
            m_tooldataId = args[1].toUInt();
            emit tooldataIdChanged();
        }
        m_paneType = args.size() == 1 ? Create : Modify;
        emit paneTypeChanged();
        initTooldata(m_taskId, m_tooldataId);
        // Has to follow initTooldata, which loads the m_name used here. The name is appended to
        // the modify title only, since + binds tighter than the conditional.
        SetDialogTitle(m_paneType == Create ? tr("Create Tooldata") : tr("Modify Tooldata - ") + m_name);
    });
}

// A tooldataId of 0 fills in defaults for a new item, any other id loads that item. Members are
// written directly and the signals come at the end, so a handler sees the complete new set and not
// a mix of old and new fields.
void CreateTooldataModel::initTooldata(uint taskId, uint tooldataId)
{
    m_taskId = taskId;
    m_tooldataId = tooldataId;
    if (tooldataId != 0) {
        const auto* item = vtl::gui::LookupObject<vtl::task::ToolDataItem>(tooldataId);
        if (!item) {
            vtl::AppLogger::inst().error(std::string(kCreateTooldataWho) + ": object " + std::to_string(tooldataId) +
                                         " is no tool data item");
            // The two ids are already stored at this point, but the other fields stay as they were
            // and none of the signals below is emitted.
            return;
        }
        // The name and data as stored become the baseline that modify() hands to its command as
        // the old state.
        m_initialName = item->getName();
        m_initialData = item->getToolDataAsIs();
        const vtl::rob::ToolData& data = m_initialData;
        m_name = QString::fromStdString(m_initialName);
        m_robhold = data.robhold;
        m_tfpos = QVector3D(float(data.tframe.pos.x), float(data.tframe.pos.y), float(data.tframe.pos.z));
        // QQuaternion takes the scalar part first, so q1 is the scalar and q2 to q4 are x, y and
        // z; value() and preview() write them back in the same order.
        m_tfrot = QQuaternion(float(data.tframe.orient.q1), float(data.tframe.orient.q2),
                              float(data.tframe.orient.q3), float(data.tframe.orient.q4));
        m_mass = data.tload.mass;
        m_cog = QVector3D(float(data.tload.cog.x), float(data.tload.cog.y), float(data.tload.cog.z));
        m_inertia = QVector3D(float(data.tload.inertia[0]), float(data.tload.inertia[1]), float(data.tload.inertia[2]));
        m_poseEditor->setPanePose(data.tframe);
    } else {
        // Only these three fields get defaults; frame, mass and inertia keep what the members
        // already hold.
        m_name = getNextName(taskId);
        m_robhold = true;
        m_cog = QVector3D(0, 0, 1);
    }
    // Needs the fields loaded above: m_robhold selects the reference, and the preview it draws
    // uses m_tfpos and m_tfrot.
    setRefPose();
    emit tooldataNameChanged();
    emit robholdChanged();
    emit tfposChanged();
    emit tfrotChanged();
    emit massChanged();
    emit cogChanged();
    emit inertiaChanged();
}

QString CreateTooldataModel::getNextName(uint taskId)
{
    return NextTaskDataName(QStringLiteral("Tooldata"), taskId);
}

void CreateTooldataModel::setTaskId(uint id)
{
    if (id == m_taskId)
        return;
    m_taskId = id;
    emit taskIdChanged();
    m_name = getNextName(id);
    emit tooldataNameChanged();
    // The reference comes from the controller of the task, so another task can move the previewed
    // frame even though the tool frame's own values stay the same.
    setRefPose();
}

void CreateTooldataModel::setRefPose()
{
    vtl::gui::Guarded(kCreateTooldataWho, "finding the reference frame", [&] {
        const auto* task = vtl::gui::LookupObject<vtl::task::Task>(m_taskId);
        vtl::ControllerInterface* controller = task ? task->getController() : nullptr;
        // Without a task or a controller the former reference pose and preview stay in place.
        if (!controller)
            return;
        // A tool held by the robot is measured from the wrist, a stationary one from the task
        // frame.
        m_poseEditor->setReferencePose(m_robhold ? controller->getWristWorldPose(m_taskId)
                                                 : controller->getTaskFramePose());
        preview();
    });
}

void CreateTooldataModel::preview()
{
    const TooldataPose local(vtl::rob::PosTemplate<double>(m_tfpos.x(), m_tfpos.y(), m_tfpos.z()),
                     vtl::rob::OrientTemplate<double>(m_tfrot.scalar(), m_tfrot.x(), m_tfrot.y(), m_tfrot.z()));
    // The fields are relative to the reference, so the product places the frame in the scene. With
    // an unrotated reference at (100, 0, 0) and a tool position of (0, 0, 50), it appears at (100,
    // 0, 50).
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setPreviewedFrameVisible(m_previewId, m_poseEditor->getReferencePose() * local);
}

vtl::rob::ToolData CreateTooldataModel::value() const
{
    vtl::rob::ToolData data;
    data.robhold = m_robhold;
    // Edited components need not form a unit quaternion, so they are scaled here: (2, 0, 0, 0) is
    // stored as (1, 0, 0, 0).
    QQuaternion rotation = m_tfrot.normalized();
    data.tframe = TooldataPose(vtl::rob::PosTemplate<double>(m_tfpos.x(), m_tfpos.y(), m_tfpos.z()),
                       vtl::rob::OrientTemplate<double>(rotation.scalar(), rotation.x(), rotation.y(), rotation.z()));
    data.tload.mass = m_mass;
    data.tload.cog = vtl::rob::PosTemplate<double>(m_cog.x(), m_cog.y(), m_cog.z());
    // A modification keeps the axes of moment it does not show: they come
    // from a program or a document, and resetting them on a mere rename would
    // lose a value the user can neither see nor enter again here.
    data.tload.inertiaAxes = m_paneType == Modify ? m_initialData.tload.inertiaAxes
                                                  : vtl::rob::OrientTemplate<double>();
    data.tload.inertia = {m_inertia.x(), m_inertia.y(), m_inertia.z()};
    return data;
}

bool CreateTooldataModel::create(const QString& name)
{
    try {
        // The name comes from the argument, the task and the data from the members. An exception
        // from value() or from the push is reported and gives false.
        vtl::CommandManager::inst()->pushInternal(new CreateTooldataCommand(m_taskId, name, value()));
        return true;
    } catch (const std::exception& failure) {
        ReportFailure(tr("Create Tooldata"), QString::fromUtf8(failure.what()));
        return false;
    }
}

bool CreateTooldataModel::modify(const QString& name)
{
    try {
        m_name = name;
        // Must be taken before the baseline changes, because value() reads the hidden inertia axes
        // from m_initialData.
        const vtl::rob::ToolData data = value();
        vtl::CommandManager::inst()->pushInternal(new ModifyTooldataCommand(
            m_tooldataId, QString::fromStdString(m_initialName), name, m_initialData, data));
        // The baseline moves on only after the push succeeded. After renaming A to B, a further
        // change to C in the same pane passes B as the old name; if the push throws, A remains the
        // old name.
        m_initialName = name.toStdString();
        m_initialData = data;
        return true;
    } catch (const std::exception& failure) {
        ReportFailure(tr("Modify Tooldata"), QString::fromUtf8(failure.what()));
        return false;
    }
}

void CreateTooldataModel::setTooldataId(uint id) { writeTooldata(this, m_tooldataId, id, &CreateTooldataModel::tooldataIdChanged); }
void CreateTooldataModel::setPaneType(PaneType type) { writeTooldata(this, m_paneType, type, &CreateTooldataModel::paneTypeChanged); }
void CreateTooldataModel::setTooldataName(const QString& name) { writeTooldata(this, m_name, name, &CreateTooldataModel::tooldataNameChanged); }
void CreateTooldataModel::setRobhold(bool value) { writeTooldata(this, m_robhold, value, &CreateTooldataModel::robholdChanged); }
void CreateTooldataModel::setTfpos(const QVector3D& value) { writeTooldata(this, m_tfpos, value, &CreateTooldataModel::tfposChanged); }
void CreateTooldataModel::setTfrot(const QQuaternion& value) { writeTooldata(this, m_tfrot, value, &CreateTooldataModel::tfrotChanged); }
void CreateTooldataModel::setMass(double value) { writeTooldata(this, m_mass, value, &CreateTooldataModel::massChanged); }
void CreateTooldataModel::setCog(const QVector3D& value) { writeTooldata(this, m_cog, value, &CreateTooldataModel::cogChanged); }
void CreateTooldataModel::setInertia(const QVector3D& value) { writeTooldata(this, m_inertia, value, &CreateTooldataModel::inertiaChanged); }

} // namespace plugin::home

#include "moc_CreateTooldataModel.cpp"
