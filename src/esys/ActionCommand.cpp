#include "esys/ActionCommand.h"

namespace vtl {

ActionCommand::ActionCommand(QUndoCommand* parent) : QUndoCommand(parent) {}

ActionCommand::ActionCommand(QObject* receiver, QUndoCommand* parent)
    : QUndoCommand(parent), MethodAction(receiver)
{
}

ActionCommand::ActionCommand(const QVariantList& args, QUndoCommand* parent)
    : QUndoCommand(parent), MethodAction(args)
{
}

ActionCommand::ActionCommand(const QString& text, const QVariantList& args, QUndoCommand* parent)
    : QUndoCommand(text, parent), MethodAction(args)
{
}

ActionCommand::~ActionCommand() = default;

}  // namespace vtl
