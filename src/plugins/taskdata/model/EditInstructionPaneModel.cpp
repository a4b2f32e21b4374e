/*
 * Edits the type, zone, speed, tool and work object of several move instructions at once. Opening
 * the pane collects the ids, either from the tree selection or from one move or operation, and the
 * getters then report a value only where the moves agree. An edit pushes commands inside one
 * macro, first for the type and then for the single arguments, and finally for the operation if
 * one was opened. Ids are kept instead of pointers because a type change replaces the instruction
 * objects.
 */
#include "plugins/taskdata/model/EditInstructionPaneModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"
#include "plugins/taskdata/command/TargetCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

namespace plugin::taskdata {

namespace {

// Null for an id that no longer exists and for an object of another kind, so callers can pass any
// id. Existence is checked before the object is fetched.
vtl::task::MoveInst* moveOf(uint id)
{
    return sdf::SdfManager::Exists(id) ? dynamic_cast<vtl::task::MoveInst*>(sdf::SdfManager::Get<sdf::SdfObject>(id))
                                       : nullptr;
}

// Empty text, which stands for an argument left alone, gives 0, as does text that is no number;
// "42" gives 42.
uint decimal(const QString& text)
{
    return text.isEmpty() ? 0 : text.toUInt();
}

}  // namespace

EditInstructionPaneModel::EditInstructionPaneModel(QObject* parent) : QObject(parent)
{
    // A new set of instructions also changes the values shown, so one signal is passed on as the
    // other.
    connect(this, &EditInstructionPaneModel::instructionIdChanged, this, &EditInstructionPaneModel::instructionChanged);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &EditInstructionPaneModel::onOpenPane,
                Qt::SingleShotConnection);
    // Changes made elsewhere, such as by an undo, refresh the pane only if they concern one of its
    // own instructions.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::instructionChanged, this,
            [this](uint id, uint) {
                if (m_instructions.contains(id))
                    emit instructionChanged();
            });
}

EditInstructionPaneModel::~EditInstructionPaneModel() = default;

// Only moves are edited: action instructions in an operation's paths have
// none of these arguments.
std::vector<vtl::task::MoveInst*> EditInstructionPaneModel::moves() const
{
    std::vector<vtl::task::MoveInst*> result;
    for (const uint id : m_instructions) {
        if (auto* move = moveOf(id))
            result.push_back(move);
    }
    return result;
}

// The value all moves have in common, or 0 if they differ or there are none. Zone ids 7, 7 and 7
// give 7, while 7, 7 and 9 give 0. A shared value of 0 looks the same as a mixed one.
uint EditInstructionPaneModel::shared(const std::function<uint(const vtl::task::MoveInst&)>& value) const
{
    const auto all = moves();
    if (all.empty())
        return 0;
    const uint first = value(*all.front());
    for (const auto* move : all) {
        if (value(*move) != first)
            return 0;
    }
    return first;
}

QVariant EditInstructionPaneModel::type() const
{
    const uint kind = shared([](const vtl::task::MoveInst& move) { return uint(move.getType()); });
    // No common kind is passed on as an invalid QVariant, the same form in which editNow takes
    // "leave the type alone".
    return kind == 0 ? QVariant() : QVariant(kind);
}

uint EditInstructionPaneModel::zone() const
{
    return shared([](const vtl::task::MoveInst& move) { return move.getZoneItemId(); });
}

uint EditInstructionPaneModel::speed() const
{
    return shared([](const vtl::task::MoveInst& move) { return move.getSpeedItemId(); });
}

uint EditInstructionPaneModel::tool() const
{
    return shared([](const vtl::task::MoveInst& move) { return move.getToolItemId(); });
}

uint EditInstructionPaneModel::wobj() const
{
    return shared([](const vtl::task::MoveInst& move) { return move.getWObjItemId(); });
}

// Without a numeric first argument the pane works on the tree selection. Otherwise the argument is
// the id of a move or an operation, and the optional second one only chooses between the two
// titles.
void EditInstructionPaneModel::onOpenPane(const QVariantList& args)
{
    auto* assistant = vtl::gui::SignalAssistant::Get();
    bool isId = false;
    const uint id = args.isEmpty() ? 0 : args.front().toUInt(&isId);
    if (!isId) {
        setMultiInstructions();
        if (assistant)
            emit assistant->setActionDialogTitle(tr("Edit Instructions"));
        return;
    }
    const bool single = args.size() > 1 && args.at(1).toBool();
    setObjectId(id);
    const QString name = sdf::SdfManager::Exists(id)
                             ? QString::fromStdString(sdf::SdfManager::Get<sdf::SdfObject>(id)->getDisplayString())
                             : QString();
    if (assistant)
        emit assistant->setActionDialogTitle(single ? tr("Edit Instruction - ") + name
                                                    : tr("Edit Operation Instructions - ") + name);
}

void EditInstructionPaneModel::setMultiInstructions()
{
    // Cleared because a selection belongs to no operation; a leftover id would make editNow change
    // that operation's parameters too.
    m_operationId = 0;
    m_instructions.clear();
    if (auto* selection = vtl::gui::TreeSelectionModel::Get()) {
        for (const uint id : selection->getSelectedIds()) {
            if (moveOf(id))
                m_instructions.append(id);
        }
    }
    // The front entry passed moveOf in the loop above, so it can be used here without a null
    // check. The first move decides the task for the whole selection.
    m_taskId = m_instructions.isEmpty() ? 0 : moveOf(m_instructions.front())->getTaskId();
    emit instructionIdChanged();
}

// Takes a single move, or every move in the paths an operation collects. Other objects add
// nothing, but the signal is still sent.
void EditInstructionPaneModel::setObjectId(uint id)
{
    if (auto* move = moveOf(id)) {
        m_instructions.append(id);
        m_taskId = move->getTaskId();
    } else if (auto* operation = sdf::SdfManager::Exists(id)
                                     ? dynamic_cast<vtl::task::Operation*>(sdf::SdfManager::Get<sdf::SdfObject>(id))
                                     : nullptr) {
        std::vector<vtl::task::Path*> paths;
        operation->collectPaths(paths);
        for (auto* path : paths) {
            for (auto* instruction : path->getInstructions()) {
                if (dynamic_cast<vtl::task::MoveInst*>(instruction))
                    m_instructions.append(instruction->getId());
            }
        }
        m_taskId = operation->taskId();
        // Marks the edit as one of a whole operation, so that editNow also updates its path
        // generation parameters.
        m_operationId = id;
    }
    emit instructionIdChanged();
}

void EditInstructionPaneModel::edit(const QVariant& type, const QString& zoneId, const QString& speedId,
                                    const QString& toolId, const QString& wobjId)
{
    // A failure is logged and not passed on. By then editNow has been left, and its macro guard is
    // already destroyed.
    try {
        editNow(type, zoneId, speedId, toolId, wobjId);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Edit instructions failed: ") + error.what());
    }
}

void EditInstructionPaneModel::editNow(const QVariant& type, const QString& zoneId, const QString& speedId,
                                       const QString& toolId, const QString& wobjId)
{
    if (m_instructions.isEmpty() || m_instructions.front() == 0)
        return;
    // Lives until the function returns or throws, so that all commands below are pushed within its
    // scope.
    MacroGuard macro;
    // The general move kind is "Keep Original".
    const auto kind = sdf::ObjectType(type.toInt());
    if (type.isValid() && kind != sdf::ObjectType::MoveInst) {
        std::vector<unsigned> changed;
        for (auto* move : moves()) {
            // Moves that already have the kind are left out, and without any others no command is
            // pushed.
            if (move->getType() != kind)
                changed.push_back(move->getId());
        }
        if (!changed.empty())
            vtl::CommandManager::inst()->pushInternal(new ModifyInstsTypeCommand(changed, kind));
    }
    // Pairs each argument name the command understands with its text; an empty text means that
    // argument keeps its value in each move.
    const std::pair<const char*, const QString*> arguments[] = {
        {"zone", &zoneId}, {"speed", &speedId}, {"tool", &toolId}, {"wobj", &wobjId}};
    for (const uint id : m_instructions) {
        for (const auto& [name, text] : arguments) {
            // Looked up anew: a type change replaces the instruction object.
            auto* move = moveOf(id);
            if (!move || text->isEmpty())
                continue;
            const std::string argument = name;
            const uint current = argument == "zone"    ? move->getZoneItemId()
                                 : argument == "speed" ? move->getSpeedItemId()
                                 : argument == "tool"  ? move->getToolItemId()
                                                       : move->getWObjItemId();
            // Compared per move, so only real differences become commands: with "15" entered, a
            // move at 15 is skipped and one at 12 gets a command.
            if (decimal(*text) != current)
                vtl::CommandManager::inst()->pushInternal(new SetInstructionArgumentValueCommand(id, argument, *text));
        }
    }
    // Takes its ids in another order than this function, speed before zone and work object before
    // tool. Fields left empty arrive as 0.
    if (m_operationId != 0)
        vtl::CommandManager::inst()->pushInternal(new EditOperationPathGenParamsCommand(
            m_operationId, decimal(speedId), decimal(zoneId), decimal(wobjId), decimal(toolId)));
}

}  // namespace plugin::taskdata

#include "moc_EditInstructionPaneModel.cpp"
