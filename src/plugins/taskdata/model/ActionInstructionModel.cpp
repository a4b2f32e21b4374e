/*
 * Holds the pane's values for QML and fills the two texts from the stored action instruction when
 * the instruction id changes. Each setter ignores an unchanged value and otherwise stores it
 * before signalling, which stops binding loops.
 */
#include "plugins/taskdata/model/ActionInstructionModel.h"

#include "sdformat/SdfManager.h"
#include "task/ActionInst.h"

namespace plugin::taskdata {

ActionInstructionModel::ActionInstructionModel(QObject* parent) : QObject(parent)
{
    // Connected first, so load has run before later direct listeners hear of the new id.
    connect(this, &ActionInstructionModel::instructionIdChanged, this, &ActionInstructionModel::load);
}

ActionInstructionModel::~ActionInstructionModel() = default;

void ActionInstructionModel::setReferenceId(int id)
{
    if (id == m_referenceId)
        return;
    m_referenceId = id;
    emit referenceIdChanged();
}

void ActionInstructionModel::setSucceeding(bool succeeding)
{
    if (succeeding == m_succeeding)
        return;
    m_succeeding = succeeding;
    emit succeedingChanged();
}

void ActionInstructionModel::setInstructionId(int id)
{
    // Setting the same id again does not reload, so texts edited meanwhile stay.
    if (id == m_instructionId)
        return;
    m_instructionId = id;
    emit instructionIdChanged();
}

void ActionInstructionModel::setActionDisplay(const QString& text)
{
    if (text == m_display)
        return;
    m_display = text;
    emit actionDisplayChanged();
}

void ActionInstructionModel::setActionContent(const QString& text)
{
    if (text == m_content)
        return;
    m_content = text;
    emit actionContentChanged();
}

// An id that names no action instruction (it may have been deleted since
// the menu opened) loads nothing.
void ActionInstructionModel::load()
{
    // Also guards the cast below: -1 would turn into 4294967295.
    if (m_instructionId <= 0)
        return;
    const auto id = static_cast<unsigned>(m_instructionId);
    if (!sdf::SdfManager::ExistsAs<vtl::task::ActionInst>(id))
        return;
    const auto* action = sdf::SdfManager::Get<vtl::task::ActionInst>(id);
    // Both texts are stored before either signal, so a handler of the first one never reads a
    // stale second one.
    m_display = QString::fromStdString(action->getDisplayString());
    m_content = QString::fromStdString(action->getContent());
    emit actionDisplayChanged();
    emit actionContentChanged();
}

}  // namespace plugin::taskdata

#include "moc_ActionInstructionModel.cpp"
