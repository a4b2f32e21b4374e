#pragma once

// A right-click menu while an action pane comes forward: no menu may stay
// open over a pane that has just come forward.
#include "support/MainWindowDriver.h"

#include "qmlgui/SignalAssistant.h"

#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <functional>

namespace korvelle::test {

// The shown entry of an open menu with that text, waited for; null when
// none shows.
inline QQuickItem* ShownMenuEntry(const QString& text)
{
    QQuickItem* found = nullptr;
    // The result is the entry found, null when the wait ran out.
    (void)QTest::qWaitFor(
        [&] {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                auto* quick = qobject_cast<QQuickWindow*>(window);
                if (!quick || !quick->isVisible())
                    continue;
                QList<QQuickItem*> below{quick->contentItem()->parentItem() ? quick->contentItem()->parentItem()
                                                                           : quick->contentItem()};
                while (!below.isEmpty() && !found) {
                    QQuickItem* item = below.takeFirst();
                    if (!item->isVisible())
                        continue;
                    if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text)
                        found = item;
                    below.append(item->childItems());
                }
                if (found)
                    return true;
            }
            return false;
        },
        3000);
    return found;
}

// Whether a menu closes when an action pane comes forward. `open` opens the
// menu, which must show the entry `text`. The action dialog shows a pane (a
// small one of its own, closed again afterwards, when it shows none); the
// user works in another window for a moment and comes back to the dialog,
// which comes forward as a click into it brings it.
inline bool MenuClosesWhenAnActionPaneComesForward(const std::function<bool()>& open, const QString& text)
{
    if (!open())
        return false;
    const QPointer<QQuickItem> shown(ShownMenuEntry(text));
    if (!shown)
        return false;
    QQuickWindow* dialog = ActionDialog();
    const bool opened = !dialog || !dialog->isVisible();
    if (opened) {
        static QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("ForwardPane.qml"));
        if (!QFile::exists(file)) {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            out.write("import QtQuick\nRectangle { objectName: \"forwardPane\"; implicitWidth: 240; "
                      "implicitHeight: 120; color: \"#404040\" }\n");
        }
        emit vtl::gui::SignalAssistant::Get()->openActionDialog1(QUrl::fromLocalFile(file).toString(), {});
        if (!QTest::qWaitFor([&] { return (dialog = ActionDialog()) && dialog->isVisible(); }, 5000))
            return false;
    }
    // The focus window itself: the dialog counts as active while its main
    // window is, without having come forward. Another program's window,
    // where the user works for a moment, is no window of this one.
    const auto focusOn = [](QWindow* focused) {
        focused->requestActivate();
        return QTest::qWaitFor([focused] { return QGuiApplication::focusWindow() == focused; }, 3000);
    };
    QWindow elsewhere;
    elsewhere.setGeometry(0, 0, 8, 8);
    elsewhere.show();
    const bool closed = focusOn(&elsewhere) && focusOn(dialog) &&
                        QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 2000);
    elsewhere.destroy();
    if (opened) {
        QMetaObject::invokeMethod(dialog, "close");
        // Tidying up after the check: a dialog still shown fails the next check.
        (void)QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000);
        focusOn(MainWindow());
    } else {
        focusOn(dialog);
    }
    return closed;
}

// The same for the menu that a right click on `row` opens.
inline bool MenuClosesWhenAnActionPaneComesForward(QQuickItem* row, const QString& text)
{
    return row && MenuClosesWhenAnActionPaneComesForward([row] { return ClickItem(row, Qt::RightButton); }, text);
}

} // namespace korvelle::test
