#pragma once
// Finding the items of a Qt Quick scene the way a user's eye finds them.
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariant>
#include <QTest>

#include <functional>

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

// The nearest item at or above `item` that is an instance of the QML type
// `type` (a component of the widget module, say), or null.
inline QQuickItem* EnclosingOfType(QQuickItem* item, const char* type)
{
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    for (; item; item = item->parentItem())
        for (const QMetaObject* meta = item->metaObject(); meta; meta = meta->superClass())
            if (QByteArray(meta->className()).startsWith(prefix))
                return item;
    return nullptr;
}

// What keeps `item` from standing in a pane foot (a BottomArea) under the
// foot's separator line, the foot as wide as `pane`; empty when nothing does.
inline QString FootFault(QQuickItem* item, QQuickItem* pane)
{
    QQuickItem* foot = EnclosingOfType(item, "BottomArea");
    if (!foot)
        return QStringLiteral("no BottomArea encloses %1").arg(item->objectName());
    QQuickItem* line = FindItem(foot, QStringLiteral("line"));
    if (!line || line->mapToScene(QPointF(0, 0)).y() >= item->mapToScene(QPointF(0, 0)).y())
        return QStringLiteral("%1 is not under the foot's line").arg(item->objectName());
    if (pane && (foot->width() != pane->width() || foot->mapToItem(pane, QPointF(0, 0)).x() != 0))
        return QStringLiteral("the foot spans %1 of the pane's %2").arg(foot->width()).arg(pane->width());
    return {};
}

// The items under `item`, depth first, whose text is `text`.
inline QList<QQuickItem*> ItemsWithText(QQuickItem* item, const QString& text)
{
    QList<QQuickItem*> found;
    if (!item)
        return found;
    if (item->property("text").toString() == text)
        found << item;
    for (QQuickItem* child : item->childItems())
        found << ItemsWithText(child, text);
    return found;
}

// What keeps the header row above a tree from being a row of HeaderLabel cells
// titled `titles` in column order; empty when nothing does.
inline QString HeaderFault(QQuickItem* pane, const QStringList& titles)
{
    for (const QString& title : titles) {
        bool cell = false;
        for (QQuickItem* item : ItemsWithText(pane, title))
            cell = cell || EnclosingOfType(item, "HeaderLabel") == item;
        if (!cell)
            return QStringLiteral("no HeaderLabel reads \"%1\"").arg(title);
    }
    return {};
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

// The text of the tool tip that the pointer resting on `item` brings up,
// empty when none shows within three tries of three seconds.
inline QString TipOver(QQuickItem* item)
{
    QQuickWindow* window = item->window();
    QString tip;
    // The pointer arrives from outside, as a hand brings it; again when a
    // loaded machine let the pane move under it or missed the entry.
    for (int attempt = 0; attempt < 3 && tip.isEmpty(); ++attempt) {
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(window, centre - QPoint(30, 30));
        QTest::qWait(50);
        QTest::mouseMove(window, centre);
        QTest::mouseMove(window, centre + QPoint(1, 0));
        (void)QTest::qWaitFor([&] { return !(tip = ShownTip(window->contentItem())).isEmpty(); }, 3000);
    }
    return tip;
}

// The tip that `button` shows while the text `field` holds is emptied;
// `whileEmpty` (a screenshot, say) runs before the field gets its text back.
inline QString TipWhileEmpty(QQuickItem* field, QQuickItem* button, const std::function<void()>& whileEmpty = {})
{
    const QVariant text = field->property("text");
    field->setProperty("text", QString());
    (void)QTest::qWaitFor([button] { return !button->isEnabled(); }, 2000);
    const QString tip = TipOver(button);
    if (whileEmpty)
        whileEmpty();
    field->setProperty("text", text);
    return tip;
}

// Whether `button` is on while the text `field` holds is emptied as a user
// empties it (a click into it, select all, delete); `whileEmpty` runs then,
// before the field gets its text back.
inline bool EnabledWhileEmpty(QQuickItem* field, QQuickItem* button, const std::function<void()>& whileEmpty = {})
{
    const QVariant text = field->property("text");
    QQuickWindow* window = field->window();
    // What a window manager does on the first click; a bare Xvfb has none.
    if (QGuiApplication::focusWindow() != window)
        window->requestActivate();
    (void)QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, 3000);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    const bool emptied = QTest::qWaitFor([field] { return field->property("text").toString().isEmpty(); }, 2000);
    const bool enabled = emptied && button->isEnabled();
    if (whileEmpty)
        whileEmpty();
    field->setProperty("text", text);
    return enabled;
}

} // namespace testsupport
