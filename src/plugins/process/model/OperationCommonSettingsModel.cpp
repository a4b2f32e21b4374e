#include "plugins/process/model/OperationCommonSettingsModel.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/model/EditOperationParentModel.h"
#include "plugins/process/model/TaskDataIds.h"

#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "task/Manager.h"
#include "task/Operation.h"
#include "task/Task.h"

#include <memory>

namespace plugin::process {

namespace {

std::string defaultZoneName()
{
    return vtl::task::Task::GetZoneUsePercent() ? "CNT0" : "z0";
}

}  // namespace

OperationCommonSettingsModel::OperationCommonSettingsModel(QObject* parent)
    : QObject(parent), m_parentEditModel(new EditOperationParentModel(false, this))
{
    emit parentEditModelChanged();
}

void OperationCommonSettingsModel::setSpeedId(uint id)
{
    m_speedId = DataIdOrDefault(m_taskId, DataKind::Speed, id, "v100");
    emit speedIdChanged();
}

void OperationCommonSettingsModel::setZoneId(uint id)
{
    m_zoneId = DataIdOrDefault(m_taskId, DataKind::Zone, id, defaultZoneName());
    emit zoneIdChanged();
}

void OperationCommonSettingsModel::setWobjId(uint id)
{
    m_wobjId = DataIdOrDefault(m_taskId, DataKind::Workobject, id, "wobj0");
    emit wobjIdChanged();
}

void OperationCommonSettingsModel::setTooldataId(uint id)
{
    m_tooldataId = DataIdOrDefault(m_taskId, DataKind::Tooldata, id, "tool0");
    emit tooldataIdChanged();
}

void OperationCommonSettingsModel::setTaskId(uint id)
{
    if (id != 0 && !IsTask(id)) {
        const auto& tasks = vtl::task::GetAllTasks();
        id = tasks.empty() ? 0 : tasks.front()->getId();
    }
    m_taskId = id;
    m_parentEditModel->setTaskId(id);
    if (!m_editMode) {
        m_opName = Names()->nextTaskDataName(QStringLiteral("ProcessOperation"), id);
        emit opNameChanged();
        m_speedId = DataIdNamed(id, DataKind::Speed, "v100");
        m_zoneId = DataIdNamed(id, DataKind::Zone, defaultZoneName());
        m_tooldataId = DataIdNamed(id, DataKind::Tooldata, "tool0");
        m_wobjId = DataIdNamed(id, DataKind::Workobject, "wobj0");
    }
    // An edited operation keeps its name and ids on another task: the pane's
    // choosers write them again, and each write checks the id against it.
    emit taskIdChanged(m_taskId);
    emit speedIdChanged();
    emit zoneIdChanged();
    emit wobjIdChanged();
    emit tooldataIdChanged();
}

void OperationCommonSettingsModel::init(uint opId, bool editMode)
{
    m_editMode = editMode;
    emit editModeChanged();
    if (editMode) {
        const auto* operation = Lookup<vtl::task::Operation>(opId, "operation");
        m_opName = QString::fromStdString(operation->getName());
        m_taskId = operation->taskId();
        if (operation->parentId() != 0)
            m_openingIndex = unsigned(operation->objectParent()->getChildIndex(opId));
        m_oldName = m_opName;
        m_oldTaskId = m_taskId;
        emit oldNameChanged();
        emit oldTaskIdChanged();
        setTaskId(m_taskId);
        if (const std::shared_ptr<sdf::Element> pathGen = operation->getElement()->get("path_gen")) {
            const auto stored = [&](const char* key) { return pathGen->exists(key) ? pathGen->asUInt(key) : 0u; };
            setSpeedId(stored("speed"));
            setZoneId(stored("zone"));
            setWobjId(stored("workobject"));
            setTooldataId(stored("tooldata"));
        }
        m_parentEditModel->init(opId);
    }
    emit speedIdChanged();
    emit zoneIdChanged();
    emit wobjIdChanged();
    emit tooldataIdChanged();
    emit opNameChanged();
}

std::uint32_t OperationCommonSettingsModel::insertIndex() const
{
    const uint parent = m_parentEditModel->getParentId();
    if (parent == 0)
        return 0;
    if (m_editMode && parent == m_parentEditModel->getOpeningParentId())
        return m_openingIndex;
    const auto* compound = Lookup<sdf::SdfContainer>(parent, "operation");
    return std::uint32_t(compound->getObjChildren().size());
}

uint OperationCommonSettingsModel::parentId() const
{
    return m_parentEditModel->getParentId();
}

}  // namespace plugin::process

#include "moc_OperationCommonSettingsModel.cpp"
