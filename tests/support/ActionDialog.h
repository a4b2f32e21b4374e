#pragma once
// The main window's action dialogs, found the way plug-in code reaches them.
#include <QMetaObject>
#include <QObject>
#include <QQuickWindow>
#include <QVariant>

namespace testsupport {

// The action dialog that `main` names `name` ("actionDialog" or
// "childActionDialog"), made as the first pane asked for makes it: until
// then the name stands for a dialog not made yet. Null without `main`.
inline QQuickWindow* ActionDialogOf(QQuickWindow* main, const char* name)
{
    QObject* named = main ? main->property(name).value<QObject*>() : nullptr;
    if (auto* made = qobject_cast<QQuickWindow*>(named))
        return made;
    QVariant made;
    if (named)
        QMetaObject::invokeMethod(named, "dialog", Q_RETURN_ARG(QVariant, made));
    return qobject_cast<QQuickWindow*>(made.value<QObject*>());
}

} // namespace testsupport
