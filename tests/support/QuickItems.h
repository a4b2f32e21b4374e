#pragma once
// Finding the items of a Qt Quick scene the way a user's eye finds them.
#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item, depth first, whose object name is `name`.
inline QQuickItem* FindItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindItem(child, name))
            return found;
    return nullptr;
}

} // namespace testsupport
