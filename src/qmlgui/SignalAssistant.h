#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QQmlEngine;

namespace vtl::gui {

// The GUI library's QML engine, set once when the GUI starts; not owned.
extern QQmlEngine* gQmlEngine;

// A GUI-wide signal hub: plug-ins and QML panes emit these signals, panes,
// the host's action dialog and plug-in models listen. QML reaches the one
// instance as the context property "signalAssistant".
class SignalAssistant : public QObject
{
    Q_OBJECT
public:
    enum class ReferenceFrame { World = 0, Local = 1 };
    Q_ENUM(ReferenceFrame)

    // The first instance made; null before one exists.
    static SignalAssistant* Get();

    SignalAssistant();
    ~SignalAssistant() override;

signals:
    void stopEditingPrompt();
    void openActionDialog1(QString qml, QVariantList args);
    void paneOpened(QVariantList args);
    void childPaneOpened(QVariant v);
    void paneClosed();
    void closeActionDialog();
    void setActionDialogTitle(QString title);
    void setJogLinearEnabled(uint manipId, bool enabled);
    void updateTcpVisual(uint tooldataId);
    void jogJointSliderHolded();
    void jogJointSliderReleased();
    void jogJointSliderInputValueChanged();
};

} // namespace vtl::gui
