#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QUndoCommand;
class QUndoStack;

namespace vtl {

// The process-wide undo stack. Every change of station data goes through
// pushInternal, so undo and redo see it.
class CommandManager : public QObject {
    Q_OBJECT
public:
    static CommandManager* inst();

    // Takes ownership, runs the command's redo and puts it on the stack.
    // Returns the command, or the command it was merged into. An exception
    // from redo deletes the command and propagates.
    QUndoCommand* pushInternal(QUndoCommand* command);

    // Commands pushed between these calls undo and redo as one step. Macros nest.
    void beginMacro(const QString& text = {});
    void endMacro();

    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE bool canUndo() const;
    Q_INVOKABLE bool canRedo() const;
    Q_INVOKABLE int index() const;
    Q_INVOKABLE int count() const;
    // Undoes or redoes until the stack stands at `index`.
    void setIndex(int index);
    void clear();

    QUndoStack* undoStack() const;

signals:
    // A command (or an outermost macro) was pushed.
    void commandDone();

private:
    CommandManager();
    ~CommandManager() override;

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vtl
