#pragma once

#include <QObject>

namespace plugin::core {

// The QML notifier `signalBridge`: panes, dialogs and menus of different
// plug-ins tell each other about window-wide moments through it.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // An action dialog became the active window: open menus and popups close.
    void actionDialogIsActive();
    void jumpToSelectedNode();
    void quitRenaming();
};

}  // namespace plugin::core
