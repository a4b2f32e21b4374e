#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QVariant>

namespace vtl {

// An exit asked for while plug-ins are initialised finds no running event
// loop and would be lost: the code is also kept where the program reads it
// after its loop, and the exit is queued, so it takes effect when the loop starts.
inline void RequestExitAtStart(int code)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    app->setProperty("_vtl_exit_code", code);
    QCoreApplication::exit(code);
    QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

}  // namespace vtl
