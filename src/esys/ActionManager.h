#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vtl {

// Named actions ("vtl." followed by a verb) that QML and other plug-ins
// invoke with a list of variants, and per-object-type delete handlers.
class ActionManager : public QObject {
    Q_OBJECT
public:
    static ActionManager* inst();

    // Registers (or replaces) the action `name`. The action runs `slot`, which
    // reads its arguments and sets its result through MethodAction with
    // `receiver`; it is removed when `receiver` is destroyed. A null `enabled`
    // binding means always enabled.
    bool registerSlot(const QString& name, QObject* receiver, std::function<void()> slot,
                      QPropertyBinding<bool> enabled = {});
    void unregisterSlot(const QString& name);

    // Runs the action; "vtl." is prepended when `name` lacks it. Returns the
    // injected result; invalid when the action is unknown, disabled or threw.
    Q_INVOKABLE QVariant invokeAction(const QString& name, const QVariantList& args = {});
    Q_INVOKABLE bool isEnabled(const QString& name) const;
    Q_INVOKABLE bool hasAction(const QString& name) const;
    // Makes `action` run the named action with its "args" property whenever it
    // emits triggered(); binding again replaces the earlier name.
    Q_INVOKABLE void bind(const QString& name, QObject* action);

    void registerObjectDeleteCommand(int type, std::function<void(unsigned)> command);
    // False when no handler is registered for `type` or the handler threw.
    bool invokeDeleteObjectCommand(int type, unsigned id);
    // Whether a delete command is registered for that kind of object.
    bool hasDeleteObjectCommand(int type) const;

    // "vtl." + name unless name already starts with it.
    static QString FullName(const QString& name);

signals:
    void enabledChanged(const QString& name, bool enabled);
    // An action or delete handler threw; `message` is for the user.
    void actionFailed(const QString& name, const QString& message);
    void actionsChanged();

private:
    ActionManager();
    ~ActionManager() override;

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vtl
