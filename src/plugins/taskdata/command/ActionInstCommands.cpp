#include "plugins/taskdata/command/ActionInstCommands.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InsertInstruction.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfManager.h"
#include "task/ActionInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

// Ids come as numbers from QML and as ints from the programming interface;
// 0, negatives and non-numbers name nothing.
unsigned idArgument(const QVariant& value, const char* what)
{
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    if (!ok || id <= 0 || id > 0xffffffffLL)
        throw std::invalid_argument(std::string(what) + ": no valid id");
    return static_cast<unsigned>(id);
}

vtl::task::ActionInst* actionOf(unsigned id)
{
    return Require<vtl::task::ActionInst>(id, "action instruction");
}

}  // namespace

CreateActionInstCommand::CreateActionInstCommand(QObject* receiver)
    : vtl::ActionCommand(receiver),
      m_referenceId(idArgument(args(0), "createActionInstruction")),
      m_succeeding(args(1).isValid() ? args(1).toBool() : true),
      m_display(args(2).toString().toStdString()),
      m_content(args(3).toString().toStdString())
{
    const bool instruction = sdf::SdfManager::ExistsAs<vtl::task::Instruction>(m_referenceId);
    auto* operation = instruction ? nullptr
                                  : (sdf::SdfManager::ExistsAs<vtl::task::PathOperation>(m_referenceId)
                                         ? sdf::SdfManager::Get<vtl::task::PathOperation>(m_referenceId)
                                         : nullptr);
    if (!instruction && !(operation && operation->hasPath()))
        throw std::invalid_argument(std::to_string(m_referenceId) +
                                    " names no instruction and no path operation with a path");
    m_id = sdf::SdfManager::GenerateNextId();
}

CreateActionInstCommand::~CreateActionInstCommand() = default;

void CreateActionInstCommand::redo()
{
    vtl::task::Path* path = nullptr;
    unsigned index = 0;
    if (sdf::SdfManager::ExistsAs<vtl::task::Instruction>(m_referenceId)) {
        auto* reference = sdf::SdfManager::Get<vtl::task::Instruction>(m_referenceId);
        path = reference->getPath();
        index = path->instructionIndex(m_referenceId) + (m_succeeding ? 1 : 0);
    } else {
        path = Require<vtl::task::PathOperation>(m_referenceId, "path operation")->getPath();
        if (!path)
            throw std::invalid_argument("operation " + std::to_string(m_referenceId) + " has no path");
        index = static_cast<unsigned>(path->size());
    }
    m_pathId = path->getId();
    auto* made = InsertAction(path, index, m_id, m_display, m_content);
    vtl::broker::SignalBroker::instructionAdded(made, path, index);
}

void CreateActionInstCommand::undo()
{
    auto* path = Require<vtl::task::Path>(m_pathId, "path");
    path->removeInstruction(actionOf(m_id));
    vtl::broker::SignalBroker::instructionRemoved(m_id, m_pathId);
}

// ---------------------------------------------------------------------------

ModifyActionInstCommand::ModifyActionInstCommand(QObject* receiver)
    : vtl::ActionCommand(receiver),
      m_id(idArgument(args(0), "modifyActionInstruction")),
      m_newDisplay(args(1).toString().toStdString()),
      m_newContent(args(2).toString().toStdString())
{
    actionOf(m_id);
}

ModifyActionInstCommand::~ModifyActionInstCommand() = default;

void ModifyActionInstCommand::redo()
{
    auto* action = actionOf(m_id);
    m_oldDisplay = action->getDisplayString();
    m_oldContent = action->getContent();
    apply(m_newDisplay, m_newContent);
}

void ModifyActionInstCommand::undo()
{
    apply(m_oldDisplay, m_oldContent);
}

void ModifyActionInstCommand::apply(const std::string& display, const std::string& content)
{
    auto* action = actionOf(m_id);
    action->setArgValue("display", display);
    action->setArgValue("content", content);
    vtl::broker::SignalBroker::instructionChanged(m_id, action->getPathId());
}

// ---------------------------------------------------------------------------

DeleteActionInstCommand::DeleteActionInstCommand(QObject* receiver)
    : vtl::ActionCommand(receiver), m_id(idArgument(args(0), "deleteActionInstruction"))
{
    actionOf(m_id);
}

DeleteActionInstCommand::~DeleteActionInstCommand() = default;

void DeleteActionInstCommand::redo()
{
    auto* action = actionOf(m_id);
    vtl::task::Path* path = action->getPath();
    m_pathId = path->getId();
    m_display = action->getDisplayString();
    m_content = action->getContent();
    m_index = path->removeInstruction(action);
    vtl::broker::SignalBroker::instructionRemoved(m_id, m_pathId);
}

void DeleteActionInstCommand::undo()
{
    auto* path = Require<vtl::task::Path>(m_pathId, "path");
    auto* made = InsertAction(path, m_index, m_id, m_display, m_content);
    vtl::broker::SignalBroker::instructionAdded(made, path, m_index);
}

}  // namespace plugin::taskdata
