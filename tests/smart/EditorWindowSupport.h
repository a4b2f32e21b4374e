#pragma once

// Finding what the component editor shows in the real main window.

#include "support/MainWindowDriver.h"

#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"

#include <QGuiApplication>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <algorithm>
#include <string>

namespace smartaddontest {

inline unsigned componentNamed(const std::string& name)
{
    for (const auto* component : vtl::smartcomp::GetAllSmartComponents())
        if (component->getName() == name)
            return component->getId();
    return 0;
}

inline void collectShown(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectShown(child, objectName, found);
}

// Every shown item of that name, popups and dialogs included.
inline QList<QQuickItem*> shownNamed(const QString& objectName)
{
    QList<QQuickItem*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        QQuickItem* root = quick->contentItem()->parentItem() ? quick->contentItem()->parentItem() : quick->contentItem();
        collectShown(root, objectName, found);
    }
    return found;
}

// The shown signal buttons of the values pane whose caption starts with
// `caption`, top to bottom.
inline QList<QQuickItem*> shownSignalButtons(const QString& caption = {})
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> below;
    if (QQuickItem* pane = korvelle::test::FindByObjectNameNow(QStringLiteral("editPropertyPane")))
        below.append(pane);
    while (!below.isEmpty()) {
        QQuickItem* item = below.takeFirst();
        if (!item->isVisible())
            continue;
        if (QByteArray(item->metaObject()->className()).startsWith("TSignalButton") &&
            item->property("text").toString().startsWith(caption))
            found.append(item);
        below.append(item->childItems());
    }
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return found;
}

// The shown table cell of that object name in row `row`, or null.
inline QQuickItem* shownRow(const QString& objectName, int row)
{
    for (QQuickItem* item : shownNamed(objectName))
        if (item->property("row").toInt() == row)
            return item;
    return nullptr;
}

// Types into the shown field of that object name as a user does, its window
// made active first.
inline bool typeInto(const QString& objectName, const QString& text)
{
    // A dialog that just opened may still be loading its pane.
    QQuickItem* item = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        item = korvelle::test::FindByObjectName(objectName);
        return item && item->isVisible() && item->window() && item->window()->isExposed();
    }, 3000);
    return item && shown && korvelle::test::TypeInto(item, text);
}

// The shown child row of the compose tab whose object has that name.
inline QQuickItem* childRow(const QString& name)
{
    for (QQuickItem* row : shownNamed(QStringLiteral("childComponentRow"))) {
        const QObject* data = row->property("model").value<QObject*>();
        if (data && data->property("name").toString() == name)
            return row;
    }
    return nullptr;
}

// A component of that type from the compose tab's "Add Component" menu.
inline bool addFromMenu(const QString& type)
{
    using namespace korvelle::test;
    if (!ClickWhenEnabled(QStringLiteral("addComponentButton")))
        return false;
    Settle(4);
    QQuickItem* entry = FindByObjectName(QStringLiteral("addComponent_") + type);
    const bool clicked = ClickItem(entry);
    Settle(6);
    return clicked;
}

} // namespace smartaddontest
