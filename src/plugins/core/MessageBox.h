#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QQmlEngine>
#include <QWindow>

namespace plugin::core {

// What `vtl.messageBox(text)` returns: the buttons and the answer to Yes are
// set on it, then show() opens the box and returns at once. The box never
// waits for its answer, so nothing blocks where nobody can answer.
class MessageBox : public QObject {
    Q_OBJECT
public:
    // Values of the standard buttons (DialogButtonBox.Yes and so on).
    enum Button : int { Ok = 0x400, Save = 0x800, Yes = 0x4000, No = 0x10000, Apply = 0x2000000,
                        Close = 0x200000, Cancel = 0x400000, Discard = 0x800000 };

    MessageBox(const QString& text, QQmlEngine* engine, QWindow* mainWindow, QObject* owner);

    Q_INVOKABLE plugin::core::MessageBox* setButtons(int buttons);
    Q_INVOKABLE plugin::core::MessageBox* onYes(const QJSValue& function);
    // Returns the box's window, or null when it could not be made.
    Q_INVOKABLE QObject* show(bool modal = true);

private:
    QString m_text;
    int m_buttons = Ok;
    QJSValue m_yes;
    QPointer<QQmlEngine> m_engine;
    QPointer<QWindow> m_mainWindow;
    QPointer<QObject> m_owner;
};

}  // namespace plugin::core
