#pragma once

// What the home plug-in's tree window tests share: the window of a pane, an
// entry chosen in a list box, and a row dragged onto another with the mouse.

#include "support/MainWindowDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace hometest {

inline QQuickWindow* PaneWindow(const QString& pane)
{
    QQuickItem* item = korvelle::test::FindByObjectName(pane);
    return item ? item->window() : nullptr;
}

// Opens the list box of that object name and clicks its entry `text`; true
// once the box shows it.
inline bool ChooseEntry(const QString& box, const QString& text)
{
    QQuickItem* list = korvelle::test::FindByObjectName(box);
    if (!list || !korvelle::test::ClickItem(list))
        return false;
    QQuickItem* entry = korvelle::test::FindShown(text, QStringLiteral("listBox_Item"));
    return entry && korvelle::test::ClickItem(entry) && QTest::qWaitFor([list, text] {
               return list->property("displayText").toString() == text;
           }, 3000);
}

// Drags the row showing `from` onto the row showing `to`, takes the picture
// `shot` while the mouse is over the target, and answers the drag label's
// text (empty when no drag started).
inline QString DragRow(const QString& from, const QString& to, const QString& shot)
{
    QQuickItem* source = korvelle::test::FindShown(from);
    QQuickItem* target = korvelle::test::FindShown(to);
    if (!source || !target)
        return {};
    QQuickWindow* window = source->window();
    const QPoint start = korvelle::test::Centre(source);
    const QPoint end = korvelle::test::Centre(target);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, start + (end - start) * step / 10);
        QTest::qWait(20);
    }
    korvelle::test::Settle(4);
    QString text;
    // The label shows by now when the drag started.
    if (QQuickItem* label = korvelle::test::FindByObjectNameNow(QStringLiteral("layoutDragLabel"));
        label && label->isVisible()) {
        for (QQuickItem* child : label->childItems())
            text = child->property("text").toString();
    }
    korvelle::test::Screenshot(shot, window);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    // The drop is handled and the tree drawn anew.
    korvelle::test::Settle(2);
    return text;
}

} // namespace hometest
