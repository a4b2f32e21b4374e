#include "plugins/core/ActionProxy.h"

#include "esys/ActionManager.h"

namespace plugin::core {

ActionProxy::ActionProxy(QObject* parent) : QObject(parent)
{
    auto bump = [this] {
        ++m_revision;
        emit revisionChanged();
    };
    auto* actions = vtl::ActionManager::inst();
    connect(actions, &vtl::ActionManager::actionsChanged, this, bump);
    connect(actions, &vtl::ActionManager::enabledChanged, this, bump);
}

QVariant ActionProxy::invoke(const QString& name, const QVariantList& args)
{
    return vtl::ActionManager::inst()->invokeAction(name, args);
}

bool ActionProxy::isEnabled(const QString& name) const
{
    return vtl::ActionManager::inst()->isEnabled(name);
}

}  // namespace plugin::core
