#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cstddef>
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
    // The folder of the open station's archive (else the workspace folder).
    Q_PROPERTY(QString stationFolder READ stationFolder NOTIFY stationChanged)
    // A quiet note for the status bar (the last autosave).
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    // Whether there are unsaved changes (isModified), for the window's title.
    Q_PROPERTY(bool modified READ isModified NOTIFY modifiedChanged)
    // While an opening station's archive is unpacked (off the window's
    // thread): the entries written so far and their total, 0 until known.
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(QString openingName READ openingName NOTIFY openingChanged)
    Q_PROPERTY(int openDone READ openDone NOTIFY openProgressChanged)
    Q_PROPERTY(int openTotal READ openTotal NOTIFY openProgressChanged)
    // What the opening does now: 0 unpacking the archive, 1 checking the
    // bodies (each loaded whole by a child process under limits first).
    Q_PROPERTY(int openPhase READ openPhase NOTIFY openProgressChanged)

public:
    // Controllers first: work objects ask their controller while being built.
    static const QStringList LoadActions;
    // Run before the station is saved, when registered (plug-ins drop what
    // must not reach the archive).
    static const QStringList SaveActions;
    // Run when a station closes, once the simulation thread has let it go
    // and before its objects are freed (plug-ins stop what runs on them).
    static const QStringList CloseActions;

    explicit StationCommands(QObject* parent = nullptr);
    ~StationCommands() override;

    // Registers the named actions; `report` shows a message to the user.
    void registerActions(std::function<void(const QString&)> report);
    // Before the plug-in goes: a station still open is backed up to its
    // autosave archive and left for the next start to replace.
    void shutdown();

    // Each returns false after reporting what went wrong, and replaces the
    // status message with its outcome.
    // A new station "<name>.msln" in folder (with its working folder "<name>");
    // a relative folder is taken inside the workspace folder. An existing
    // station there is replaced only when `replace` is true.
    Q_INVOKABLE bool newStation(const QString& name, const QString& folder, bool replace = false);
    // `recover` opens the content of the station's autosave instead.
    Q_INVOKABLE bool openStation(const QVariant& file, bool recover = false);
    Q_INVOKABLE bool saveStation();
    // An existing file other than the open station's is replaced only when
    // `replace` is true.
    Q_INVOKABLE bool saveStationAs(const QVariant& file, bool replace = false);
    Q_INVOKABLE bool closeStation();
    Q_INVOKABLE bool autoSave();
    // A local path for a path or file URL from a dialog; empty for other URLs.
    Q_INVOKABLE QString toLocalPath(const QVariant& file) const;
    // The archive newStation would make for these inputs; empty when they
    // cannot name one.
    Q_INVOKABLE QString newStationFile(const QString& name, const QString& folder) const;
    // The archive a save dialog's answer names: a name without its folder is
    // taken in `folder`, one without extension gets ".msln"; empty when the
    // answer names no station file.
    Q_INVOKABLE QString saveAsFile(const QVariant& file, const QVariant& folder) const;
    Q_INVOKABLE bool fileExists(const QVariant& file) const;
    // Whether the station file has an autosave newer than itself.
    Q_INVOKABLE bool hasNewerAutosave(const QVariant& file) const;
    // Whether the open station has changes not saved (its document or the
    // undo stack since the last open or save).
    Q_INVOKABLE bool isModified() const;

    bool stationOpen() const { return m_open.value(); }
    QBindable<bool> bindableStationOpen() { return &m_open; }
    QString stationFile() const;
    QString stationName() const;
    QString workspaceFolder() const { return m_workspaceFolder; }
    void setWorkspaceFolder(const QString& folder);
    QString fileExtension() const;
    QString stationFolder() const;
    QString note() const { return m_note; }
    int autosaveInterval() const { return m_autosaveTimer.interval(); }
    // Milliseconds; 0 turns autosave off.
    void setAutosaveInterval(int milliseconds);
    // While held, a save or autosave is refused and kept waiting; releasing
    // the hold runs the one that waited (a save before an autosave).
    void setSaveHeld(bool held);
    bool saveHeld() const { return m_saveHeld; }
    bool opening() const { return m_opening; }
    QString openingName() const { return m_openingName; }
    int openDone() const { return m_openDone; }
    int openTotal() const { return m_openTotal; }
    int openPhase() const { return static_cast<int>(m_openPhase); }

signals:
    void stationChanged();
    void workspaceFolderChanged();
    void autosaveIntervalChanged();
    void noteChanged();
    void modifiedChanged();
    void openingChanged();
    void openProgressChanged();
    void stationSaved(const QString& file);
    void autosaved(const QString& file);
    // For the window's error dialog.
    void commandFailed(const QString& title, const QString& message);
    // Once after an open that left bodies out, naming each and why.
    void loadIncomplete(const QString& title, const QString& message);

private:
    bool run(const QString& what, const std::function<void()>& body);
    // True when it told the window, in the error dialog, what the opening left out.
    bool afterOpen(const QString& outcome);
    void markSaved();
    void report(const QString& text);
    void setNote(const QString& text);
    std::filesystem::path resolveFolder(const QString& folder) const;
    void closeOpenStation();
    // Closing but for the document: the simulation thread and the
    // controllers let go of the station, and its objects are freed.
    void releaseOpenStation();
    void updateTimer();
    enum class OpenPhase { Unpack, Bodies };
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    // Runs work on a worker thread while this thread's events go on, and
    // returns once it is done; rethrows what it threw. The flag tells the
    // work to stop (the program is quitting).
    void runAside(OpenPhase phase, const std::function<void(const Progress&, const std::atomic<bool>&)>& work);
    void unpackAside(const std::filesystem::path& archive, const std::filesystem::path& folder);
    // Checks the opening station's bodies aside; the refused ones are
    // marked, and named with their reasons in the result.
    QStringList checkBodiesAside();
    // Throws while a station is being opened: a command run meanwhile (from
    // a shortcut or an automation request) would work on a half-open station.
    void refuseWhileOpening() const;

    QProperty<bool> m_open{false};
    QTimer m_autosaveTimer;
    QString m_workspaceFolder;
    QString m_note;
    std::function<void(const QString&)> m_report;
    bool m_saveHeld = false;
    // The broker said the station changed where no undo step shows it (a
    // run, a program file written); a save or another station clears it.
    bool m_changedElsewhere = false;
    bool m_saveWaiting = false;
    bool m_autosaveWaiting = false;
    bool m_opening = false;
    QString m_openingName;
    int m_openDone = 0;
    int m_openTotal = 0;
    OpenPhase m_openPhase = OpenPhase::Unpack;
};

}  // namespace plugin::core
