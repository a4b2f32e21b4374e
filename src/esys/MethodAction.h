#pragma once

#include <QVariant>
#include <QVariantList>

class QObject;

namespace vtl {

// The arguments and the result of a named action while it runs. An action
// registered with ActionManager::registerSlot reads its arguments with
// GetArgs(receiver, n) and gives back a value with InjectReturn(receiver, v);
// a MethodAction object keeps a copy of the arguments (undo commands use it).
class MethodAction {
public:
    MethodAction() = default;
    // Copies the arguments of the invocation currently running for `receiver`.
    explicit MethodAction(QObject* receiver);
    explicit MethodAction(QVariantList args);
    virtual ~MethodAction() = default;

    // The n-th argument; an invalid QVariant when there is none.
    QVariant args(int n) const;
    const QVariantList& argList() const { return m_args; }
    void setArgs(QVariantList args) { m_args = std::move(args); }

    // The n-th argument of the invocation running for `receiver`.
    static QVariant GetArgs(QObject* receiver, int n);
    // All arguments of the invocation running for `receiver`.
    static QVariantList GetArgs(QObject* receiver);
    // Sets the result of the invocation running for `receiver`; returns false
    // when none runs for it.
    static bool InjectReturn(QObject* receiver, const QVariant& value);

private:
    friend class ActionManager;
    // Invocations nest (an action may invoke another); the innermost one for
    // a receiver is the one GetArgs and InjectReturn see.
    static void Begin(QObject* receiver, const QVariantList& args);
    static QVariant End();

    QVariantList m_args;
};

}  // namespace vtl
