#pragma once

#include <QObject>
#include <QPointer>
#include <QQuaternion>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector3D>

#include <QQmlEngine>
#include <QWindow>

#include <functional>

namespace plugin::core {

// The QML helper object `vtl`: QML invokes named actions through it, asks
// the user, and converts numbers and orientations the way every pane does.
class ActionProxy : public QObject {
    Q_OBJECT
    // Changes whenever an action appears, goes or changes its enabled state,
    // so a binding that reads it re-evaluates isEnabled().
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The Euler convention of euler2Quaternion and quaternion2Euler.
    Q_PROPERTY(QString eulerFormat READ eulerFormat NOTIFY eulerFormatChanged)
    // The command manager's undo stack, for the window's Undo and Redo.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoStateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoStateChanged)
    // True while a station is open.
    Q_PROPERTY(bool stationLoaded READ stationLoaded NOTIFY stationLoadedChanged)
public:
    explicit ActionProxy(QObject* parent = nullptr);

    // "vtl." is prepended when `name` lacks it.
    Q_INVOKABLE QVariant invoke(const QString& name, const QVariantList& args = {});
    Q_INVOKABLE QVariant invokeAction(const QString& name, const QVariantList& args = {});
    Q_INVOKABLE bool isEnabled(const QString& name) const;
    // Whether an action of that name is registered ("vtl." prepended when missing).
    Q_INVOKABLE bool hasAction(const QString& name) const;
    // Why the action is disabled, for the actions that can say; empty otherwise.
    Q_INVOKABLE QString disabledReason(const QString& name) const;
    void setDisabledReasons(std::function<QString(const QString&)> reasons) { m_reasons = std::move(reasons); }
    // The named action that the tool-group tool `tool` runs.
    Q_INVOKABLE QString toolAction(const QString& tool) const;

    // A message box to set up and show (see MessageBox).
    Q_INVOKABLE QObject* messageBox(const QString& text);
    // Deletes the boxes still open, and those closed but not yet gone: they
    // read the theme and the plug-in from the shared context, so they go
    // before it is emptied.
    void deleteMessageBoxes();
    Q_INVOKABLE void showMessage(const QString& text);

    // Equal up to rounding: |a - b| <= 1e-9 * max(1, |a|, |b|), so a value
    // that went through * 100 / 100 is equal to itself while a change of a
    // percentage's last shown digit is not.
    Q_INVOKABLE bool fuzzyEqual(double a, double b) const;
    // Equal at `decimals` places, the spin box's rule: |a - b| < 0.1^(decimals + 1).
    Q_INVOKABLE bool fuzzyEqual(double a, double b, int decimals) const;

    // Roll, pitch and yaw in degrees (x, y, z), R = Rz(yaw)·Ry(pitch)·Rx(roll).
    Q_INVOKABLE QQuaternion euler2Quaternion(const QVector3D& rollPitchYaw) const;
    // The inverse, each angle in [-180, 180].
    Q_INVOKABLE QVector3D quaternion2Euler(const QQuaternion& orientation) const;
    // A pose as the list [x, y, z, w, qx, qy, qz].
    Q_INVOKABLE QVariantList pose(double x, double y, double z, double w, double qx, double qy, double qz) const;

    // A failing command is reported, never thrown into QML.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    bool canUndo() const;
    bool canRedo() const;

    // Deletes a station object through the delete handler of its kind; false
    // when the id names nothing or the handler refused (it says why).
    Q_INVOKABLE bool deleteObject(unsigned id);
    // Whether `path` names a model library file (an existing regular file);
    // the import panes' buttons wait for it.
    Q_INVOKABLE bool modelExists(const QString& path) const;
    // Takes away the picked-point markers and the preview frames.
    Q_INVOKABLE void removeAllPositionVisuals();

    int revision() const { return m_revision; }
    bool stationLoaded() const { return m_stationLoaded; }
    void setStationLoaded(bool loaded)
    {
        if (loaded == m_stationLoaded)
            return;
        m_stationLoaded = loaded;
        emit stationLoadedChanged();
    }
    QString eulerFormat() const { return m_eulerFormat; }
    void setEulerFormat(const QString& text);

    // Where message boxes are made and whose window they stand over.
    void setEngine(QQmlEngine* engine) { m_engine = engine; }
    void setMainWindow(QWindow* window) { m_mainWindow = window; }

signals:
    void revisionChanged();
    void stationLoadedChanged();
    void undoStateChanged();
    void eulerFormatChanged();
    void messageRequested(const QString& text);

private:
    void step(bool forward);

    int m_revision = 0;
    bool m_stationLoaded = false;
    QString m_eulerFormat = QStringLiteral("ZYX");
    QPointer<QQmlEngine> m_engine;
    QPointer<QWindow> m_mainWindow;
    std::function<QString(const QString&)> m_reasons;
};

}  // namespace plugin::core
