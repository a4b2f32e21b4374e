#pragma once

#include "esys/MethodAction.h"

#include <QUndoCommand>

namespace vtl {

// Base of the workstation's undo commands: a QUndoCommand that keeps the
// arguments of the action that made it.
class ActionCommand : public QUndoCommand, public MethodAction {
public:
    explicit ActionCommand(QUndoCommand* parent = nullptr);
    // Copies the arguments of the action currently running for `receiver`.
    explicit ActionCommand(QObject* receiver, QUndoCommand* parent = nullptr);
    explicit ActionCommand(const QVariantList& args, QUndoCommand* parent = nullptr);
    ActionCommand(const QString& text, const QVariantList& args, QUndoCommand* parent = nullptr);
    ~ActionCommand() override;
};

}  // namespace vtl
