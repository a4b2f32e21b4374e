#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <filesystem>
#include <functional>

namespace plugin::core {

// The station commands of the main window: new, open, save, save as and
// close through the station library, and autosave on a timer. They are named
// actions ("vtl.newStation", "vtl.openStation", "vtl.saveStation",
// "vtl.saveStationAs", "vtl.closeStation"), so menus, other plug-ins and
// automation reach them alike; the QML object `vtlstation` shows the state.
//
// After a station is created or opened, the load actions that plug-ins have
// registered run in LoadActions order and `stationLoaded` is announced.
class StationCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool stationOpen READ stationOpen NOTIFY stationChanged)
    Q_PROPERTY(QString stationFile READ stationFile NOTIFY stationChanged)
    Q_PROPERTY(QString stationName READ stationName NOTIFY stationChanged)
    Q_PROPERTY(QString workspaceFolder READ workspaceFolder WRITE setWorkspaceFolder NOTIFY workspaceFolderChanged)
    Q_PROPERTY(QString fileExtension READ fileExtension CONSTANT)
    Q_PROPERTY(int autosaveInterval READ autosaveInterval WRITE setAutosaveInterval NOTIFY autosaveIntervalChanged)

public:
    // Controllers first: work objects ask their controller while being built.
    static const QStringList LoadActions;

    explicit StationCommands(QObject* parent = nullptr);
    ~StationCommands() override;

    // Registers the named actions; `report` shows a message to the user.
    void registerActions(std::function<void(const QString&)> report);
    // Before the plug-in goes: a station still open is backed up to its
    // autosave archive and left for the next start to replace.
    void shutdown();

    // Each returns false after reporting what went wrong.
    // A new station "<name>.msln" in folder (with its working folder "<name>").
    Q_INVOKABLE bool newStation(const QString& name, const QString& folder);
    Q_INVOKABLE bool openStation(const QVariant& file);
    Q_INVOKABLE bool saveStation();
    Q_INVOKABLE bool saveStationAs(const QVariant& file);
    Q_INVOKABLE bool closeStation();
    Q_INVOKABLE bool autoSave();
    // A local path for a path or file URL from a dialog; empty for other URLs.
    Q_INVOKABLE QString toLocalPath(const QVariant& file) const;

    bool stationOpen() const { return m_open.value(); }
    QString stationFile() const;
    QString stationName() const;
    QString workspaceFolder() const { return m_workspaceFolder; }
    void setWorkspaceFolder(const QString& folder);
    QString fileExtension() const;
    int autosaveInterval() const { return m_autosaveTimer.interval(); }
    // Milliseconds; 0 turns autosave off.
    void setAutosaveInterval(int milliseconds);

signals:
    void stationChanged();
    void workspaceFolderChanged();
    void autosaveIntervalChanged();
    void stationSaved(const QString& file);
    void autosaved(const QString& file);
    // For the window's error dialog.
    void commandFailed(const QString& title, const QString& message);

private:
    bool run(const QString& what, const std::function<void()>& body);
    void afterOpen();
    void closeOpenStation();
    void updateTimer();

    QProperty<bool> m_open{false};
    QTimer m_autosaveTimer;
    QString m_workspaceFolder;
    std::function<void(const QString&)> m_report;
};

}  // namespace plugin::core
