#include "esys/ActionManager.h"

#include "esys/MethodAction.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QMetaMethod>
#include <QPointer>

#include <exception>
#include <map>

namespace vtl {

namespace {

const QString kPrefix = QStringLiteral("vtl.");

struct Action {
    QPointer<QObject> receiver;
    bool hasReceiver = false;
    std::function<void()> slot;
    std::unique_ptr<QProperty<bool>> enabled; // null: always enabled
    QPropertyNotifier notifier;
};

std::string actionText(const QString& text)
{
    return text.toStdString();
}

}  // namespace

namespace {

// Lives as the bound action's child, so that it goes with the action.
class ActionBinding : public QObject {
    Q_OBJECT
public:
    ActionBinding(const QString& name, QObject* action) : QObject(action), m_name(name) {}

public slots:
    void run()
    {
        // A QML list arrives as a script value; the QML engine registers its conversion.
        ActionManager::inst()->invokeAction(m_name, parent()->property("args").toList());
    }

private:
    QString m_name;
};

}  // namespace

struct ActionManager::Private {
    std::map<QString, std::unique_ptr<Action>> actions;
    std::map<int, std::function<void(unsigned)>> deleteCommands;

    // An action whose receiver is gone counts as unknown.
    Action* find(const QString& fullName) const
    {
        auto it = actions.find(fullName);
        if (it == actions.end())
            return nullptr;
        Action* action = it->second.get();
        if (action->hasReceiver && !action->receiver)
            return nullptr;
        return action;
    }
};

ActionManager::ActionManager() : d(std::make_unique<Private>()) {}

ActionManager::~ActionManager() = default;

ActionManager* ActionManager::inst()
{
    static ActionManager manager;
    return &manager;
}

QString ActionManager::FullName(const QString& name)
{
    return name.startsWith(kPrefix) ? name : kPrefix + name;
}

bool ActionManager::registerSlot(const QString& name, QObject* receiver, std::function<void()> slot,
                                 QPropertyBinding<bool> enabled)
{
    if (name.isEmpty() || !slot) {
        AppLogger::inst().warn(common::format("Action \"{}\" not registered: no name or no function",
                                              actionText(name)));
        return false;
    }
    const QString fullName = FullName(name);
    auto action = std::make_unique<Action>();
    action->receiver = receiver;
    action->hasReceiver = receiver != nullptr;
    action->slot = std::move(slot);
    if (!enabled.isNull()) {
        action->enabled = std::make_unique<QProperty<bool>>();
        action->enabled->setBinding(enabled);
        QProperty<bool>* property = action->enabled.get();
        action->notifier = property->addNotifier([this, fullName, property] {
            emit enabledChanged(fullName, property->value());
        });
    }
    if (d->actions.count(fullName))
        AppLogger::inst().info(common::format("Action {} registered again: the new one replaces it",
                                              actionText(fullName)));
    Action* raw = action.get();
    d->actions[fullName] = std::move(action);
    if (receiver) {
        connect(receiver, &QObject::destroyed, this, [this, fullName, raw] {
            auto it = d->actions.find(fullName);
            if (it != d->actions.end() && it->second.get() == raw) {
                d->actions.erase(it);
                emit actionsChanged();
            }
        });
    }
    emit actionsChanged();
    return true;
}

void ActionManager::unregisterSlot(const QString& name)
{
    if (d->actions.erase(FullName(name)))
        emit actionsChanged();
}

QVariant ActionManager::invokeAction(const QString& name, const QVariantList& args)
{
    const QString fullName = FullName(name);
    Action* action = d->find(fullName);
    if (!action) {
        AppLogger::inst().warn(common::format("Unknown action {}", actionText(fullName)));
        return {};
    }
    if (action->enabled && !action->enabled->value()) {
        AppLogger::inst().info(common::format("Action {} is disabled", actionText(fullName)));
        return {};
    }
    // Copies: the action may replace or remove itself while it runs.
    const std::function<void()> slot = action->slot;
    QObject* receiver = action->receiver.data();

    QString failure;
    MethodAction::Begin(receiver, args);
    try {
        slot();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    QVariant result = MethodAction::End();
    if (!failure.isNull()) {
        AppLogger::inst().error(common::format("Action {} failed: {}", actionText(fullName), actionText(failure)));
        emit actionFailed(fullName, failure);
        return {};
    }
    return result;
}

void ActionManager::bind(const QString& name, QObject* action)
{
    if (!action || name.isEmpty())
        return;
    for (ActionBinding* old : action->findChildren<ActionBinding*>(Qt::FindDirectChildrenOnly))
        delete old;
    const QMetaObject* meta = action->metaObject();
    int index = meta->indexOfSignal("triggered(QObject*)");
    if (index < 0)
        index = meta->indexOfSignal("triggered()");
    if (index < 0) {
        AppLogger::inst().warn(
            common::format("Action \"{}\" is bound to an object without a triggered signal", actionText(name)));
        return;
    }
    auto* binding = new ActionBinding(name, action);
    QObject::connect(action, meta->method(index), binding,
                     binding->metaObject()->method(binding->metaObject()->indexOfSlot("run()")));
}

bool ActionManager::isEnabled(const QString& name) const
{
    const Action* action = d->find(FullName(name));
    return action && (!action->enabled || action->enabled->value());
}

bool ActionManager::hasAction(const QString& name) const
{
    return d->find(FullName(name)) != nullptr;
}

void ActionManager::registerObjectDeleteCommand(int type, std::function<void(unsigned)> command)
{
    if (!command) {
        d->deleteCommands.erase(type);
        return;
    }
    d->deleteCommands[type] = std::move(command);
}

bool ActionManager::hasDeleteObjectCommand(int type) const
{
    return d->deleteCommands.count(type) != 0;
}

bool ActionManager::invokeDeleteObjectCommand(int type, unsigned id)
{
    auto it = d->deleteCommands.find(type);
    if (it == d->deleteCommands.end()) {
        AppLogger::inst().warn(common::format("No delete command for object type {}", type));
        return false;
    }
    const std::function<void(unsigned)> command = it->second;
    QString failure;
    try {
        command(id);
        return true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    AppLogger::inst().error(common::format("Deleting object {} of type {} failed: {}", id, type, actionText(failure)));
    emit actionFailed(QStringLiteral("delete"), failure);
    return false;
}

}  // namespace vtl

#include "ActionManager.moc"

#include "moc_ActionManager.cpp"
