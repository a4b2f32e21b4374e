/*
 * Turns a text, a button mask and an optional callback into a QML window. The setters return the
 * object itself so that calls chain, and they must come before show(), which hands their values
 * over once as initial properties. After that the window lives apart from this object and deletes
 * itself when it is hidden.
 */
#include "plugins/core/MessageBox.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace plugin::core {

MessageBox::MessageBox(const QString& text, QQmlEngine* engine, QWindow* mainWindow, QObject* owner)
    : m_text(text), m_engine(engine), m_mainWindow(mainWindow), m_owner(owner)
{
}

MessageBox* MessageBox::setButtons(int buttons)
{
    m_buttons = buttons;
    return this;
}

MessageBox* MessageBox::onYes(const QJSValue& function)
{
    // A value that cannot be called is ignored, so a function set earlier stays in place.
    if (function.isCallable())
        m_yes = function;
    return this;
}

QObject* MessageBox::show(bool modal)
{
    auto& logger = vtl::AppLogger::inst();
    logger.info(vtl::common::format("Message box: {}", m_text.toStdString()));
    if (!m_engine)
        return nullptr;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/core/MessageBox.qml")));
    QObject* object = component.createWithInitialProperties({{QStringLiteral("text"), m_text},
                                                             {QStringLiteral("buttons"), m_buttons},
                                                             {QStringLiteral("yes"), QVariant::fromValue(m_yes)}});
    auto* window = qobject_cast<QQuickWindow*>(object);
    // Reached when creation failed or the root item is no window; deleting null is harmless.
    if (!window) {
        logger.error(vtl::common::format("The message box could not be made: {}",
                                         component.errorString().toStdString()));
        delete object;
        return nullptr;
    }
    // The window is returned to script, whose garbage collector must not delete it while it is
    // open.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Owned by the host, so boxes left open go with it; each box goes once closed.
    static_cast<QObject*>(window)->setParent(m_owner);
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        // Deletion is deferred because the window is still emitting this signal.
        if (!visible)
            window->deleteLater();
    });
    if (m_mainWindow) {
        window->setTransientParent(m_mainWindow);
        // Over the middle of the main window, also where no window manager places it.
        const QRect area = m_mainWindow->geometry();
        // A 1000 by 800 main window at (0, 0) has its centre at (499, 399), so a 400 by 200 box
        // goes to (299, 299).
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->setModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    window->show();
    window->requestActivate();
    return window;
}

}  // namespace plugin::core

#include "moc_MessageBox.cpp"
