/*
 * Looks the name up in the registry at each read and keeps no copy, so after a new id or a rename
 * reported by the broker it is enough to emit nameChanged and let QML read again.
 */
#include "qmlgui/model/ObjectNameModel.h"

#include "qmlgui/model/SlotGuard.h"

#include "broker/SignalBrokerPrivate.h"

namespace vtl::gui {

ObjectNameModel::ObjectNameModel()
{
    using Broker = broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::itemRenamed, this, [this](uint id, const QString&) { onItemNameChanged(id); });
}

ObjectNameModel::~ObjectNameModel() = default;

void ObjectNameModel::setObjectId(unsigned int id)
{
    objectId = id;
    emit objectIdChanged();
    emit nameChanged();
}

QString ObjectNameModel::getName() const
{
    return Guarded("Object name", "reading a name", QString(), [this] {
        const sdf::SdfObject* object = LookupObject(objectId);
        return object ? QString::fromStdString(object->getDisplayString()) : QString();
    });
}

void ObjectNameModel::onItemNameChanged(unsigned int id)
{
    // Renames of other items arrive here too and are dropped.
    if (id == objectId)
        emit nameChanged();
}

} // namespace vtl::gui

#include "moc_ObjectNameModel.cpp"
