#include "esys/CommandManager.h"

#include "common/AppLogger.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace vtl {

struct CommandManager::Private {
    QUndoStack stack;
    int macroDepth = 0;

    // The innermost open macro, or null outside macros.
    QUndoCommand* openMacro() const
    {
        if (macroDepth == 0 || stack.count() == 0)
            return nullptr;
        auto* macro = const_cast<QUndoCommand*>(stack.command(stack.count() - 1));
        for (int level = 1; level < macroDepth && macro && macro->childCount() > 0; ++level)
            macro = const_cast<QUndoCommand*>(macro->child(macro->childCount() - 1));
        return macro;
    }
};

CommandManager::CommandManager() : d(std::make_unique<Private>()) {}

CommandManager::~CommandManager() = default;

CommandManager* CommandManager::inst()
{
    static CommandManager manager;
    return &manager;
}

QUndoCommand* CommandManager::pushInternal(QUndoCommand* command)
{
    if (!command)
        return nullptr;
    QUndoCommand* macro = d->openMacro();
    const int before = macro ? macro->childCount() : d->stack.index();
    try {
        d->stack.push(command); // runs redo before the stack takes the command
    } catch (...) {
        delete command;
        throw;
    }
    const int after = macro ? macro->childCount() : d->stack.index();
    QUndoCommand* result = nullptr;
    if (after > before) {
        result = command;
    } else if (after == before && after > 0) {
        // Merged into the previous command, which the stack kept.
        result = macro ? const_cast<QUndoCommand*>(macro->child(after - 1))
                       : const_cast<QUndoCommand*>(d->stack.command(after - 1));
    }
    if (d->macroDepth == 0)
        emit commandDone();
    return result;
}

void CommandManager::beginMacro(const QString& text)
{
    d->stack.beginMacro(text);
    ++d->macroDepth;
}

void CommandManager::endMacro()
{
    if (d->macroDepth == 0) {
        AppLogger::inst().warn("endMacro without beginMacro");
        return;
    }
    d->stack.endMacro();
    if (--d->macroDepth == 0)
        emit commandDone();
}

void CommandManager::undo()
{
    d->stack.undo();
}

void CommandManager::redo()
{
    d->stack.redo();
}

bool CommandManager::canUndo() const
{
    return d->stack.canUndo();
}

bool CommandManager::canRedo() const
{
    return d->stack.canRedo();
}

int CommandManager::index() const
{
    return d->stack.index();
}

int CommandManager::count() const
{
    return d->stack.count();
}

void CommandManager::setIndex(int index)
{
    d->stack.setIndex(index);
}

void CommandManager::clear()
{
    d->stack.clear();
    d->macroDepth = 0;
}

QUndoStack* CommandManager::undoStack() const
{
    return &d->stack;
}

}  // namespace vtl

#include "moc_CommandManager.cpp"
