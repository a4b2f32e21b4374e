#include "esys/CommandManager.h"

#include "common/AppLogger.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <vector>

namespace vtl {

struct CommandManager::Private {
    QUndoStack stack;
    // Every open macro, outermost first. A macro reaches the stack with its
    // first push: one that pushes nothing (a refused change) leaves no undo
    // step and does not mark the station changed.
    struct Level {
        QString text;
        bool onStack = false;
    };
    std::vector<Level> levels;
    int macroDepth = 0; // the levels on the stack

    void openPendingMacros()
    {
        for (Level& level : levels) {
            if (level.onStack)
                continue;
            stack.beginMacro(level.text);
            level.onStack = true;
            ++macroDepth;
        }
    }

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
    d->openPendingMacros();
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
    if (d->levels.empty())
        emit commandDone();
    return result;
}

void CommandManager::beginMacro(const QString& text)
{
    d->levels.push_back({text, false});
}

void CommandManager::endMacro()
{
    if (d->levels.empty()) {
        AppLogger::inst().warn("endMacro without beginMacro");
        return;
    }
    const bool onStack = d->levels.back().onStack;
    d->levels.pop_back();
    if (!onStack)
        return;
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
    d->levels.clear();
    d->macroDepth = 0;
}

QUndoStack* CommandManager::undoStack() const
{
    return &d->stack;
}

}  // namespace vtl

#include "moc_CommandManager.cpp"
