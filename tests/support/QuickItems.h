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

// The text of the tool tip on show below `item`, empty while none shows. The
// tips of a window's controls share one tip item, whichever control it is for.
inline QString ShownTip(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->isVisible() && child->parent() && child->parent()->inherits("QQuickToolTip"))
            return child->parent()->property("text").toString();
        if (const QString tip = ShownTip(child); !tip.isEmpty())
            return tip;
    }
    return {};
}

} // namespace testsupport
