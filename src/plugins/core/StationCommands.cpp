#include "plugins/core/StationCommands.h"

#include "plugins/core/ReadableMessage.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "geometry/BodyCheck.h"
#include "layout/Body.h"
#include "layout/ShapeReadGuard.h"
#include "simulation/StationRelease.h"
#include "station/DocumentCheck.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "station/Unpacker.h"

#include "common/AppLogger.h"
#include "common/ZipManager.h"
#include "common/Format.h"
#include "esys/PathText.h"

#include <QDir>
#include <QEventLoop>
#include <QSettings>
#include <QStandardPaths>
#include <QTime>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>
#include <stdexcept>


namespace plugin::core {

namespace {

const QString kExtension = QStringLiteral("msln");
const QString kWorkspaceKey = QStringLiteral("core/workspaceFolder");
const QString kAutosaveKey = QStringLiteral("core/autosaveMinutes");
constexpr int kDefaultAutosaveMinutes = 5;
// The limits of the child that loads an opening station's bodies first.
const QString kBodyCheckSecondsKey = QStringLiteral("core/bodyCheckSeconds");
const QString kBodyCheckMegabytesKey = QStringLiteral("core/bodyCheckMegabytes");

using vtl::ToPath;

vtl::geometry::BodyCheckLimits bodyCheckLimits()
{
    QSettings settings;
    vtl::geometry::BodyCheckLimits limits;
    limits.seconds = std::max(1, settings.value(kBodyCheckSecondsKey, limits.seconds).toInt());
    limits.bytes = std::uint64_t(std::max(64, settings.value(kBodyCheckMegabytesKey, int(limits.bytes >> 20)).toInt()))
                   << 20;
    return limits;
}

// Library bodies are read when first drawn (a robot, tool or component just
// imported): each is loaded whole by a child first too, on the thread that
// draws it. Its verdict is kept, so a library's bodies are checked once.
std::string checkLibraryBody(const std::string& uri, const std::string& name)
{
    return vtl::geometry::checkLibraryBody(uri, name, bodyCheckLimits());
}

QString toText(const std::filesystem::path& path)
{
    return vtl::ToQString(path);
}

vtl::AppLogger& stationLogger()
{
    return vtl::AppLogger::inst();
}

// A station name becomes a file name: one plain path component.
void checkStationName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        throw std::invalid_argument(vtl::common::format("\"{}\" cannot name a station: use a plain file name",
                                                        name.toStdString()));    // Checked before anything is closed: the longest of the station's file
    // names, its autosave, must fit a folder entry.
    const std::size_t longest = std::size_t(name.toUtf8().size()) + sizeof(".msln.autosave") - 1;
    if (longest > NAME_MAX)
        throw std::invalid_argument(vtl::common::format(
            "the station name is too long: its files would take names of {} bytes, more than the {} a folder holds",
            longest, NAME_MAX));
}

QString clockTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QUndoStack* stationUndoStack()
{
    return vtl::CommandManager::inst()->undoStack();
}

}  // namespace

const QStringList StationCommands::LoadActions = {
    QStringLiteral("vtl.loadControllers"),
    QStringLiteral("vtl.loadTasks"),
    QStringLiteral("vtl.loadScenarios"),
    QStringLiteral("vtl.loadSmartComponents"),
};

const QStringList StationCommands::CloseActions = {
    QStringLiteral("vtl.stopAllControllers"),
};

const QStringList StationCommands::SaveActions = {
    QStringLiteral("vtl.dropKeptControllers"),
};

namespace {

void runSaveActions()
{
    auto* actions = vtl::ActionManager::inst();
    for (const QString& action : StationCommands::SaveActions) {
        if (actions->hasAction(action))
            actions->invokeAction(action);
    }
}

}  // namespace

StationCommands::StationCommands(QObject* parent) : QObject(parent)
{
    vtl::layout::setLibraryBodyCheck(&checkLibraryBody);
    QSettings settings;
    m_workspaceFolder = settings.value(kWorkspaceKey).toString();
    if (m_workspaceFolder.isEmpty())
        m_workspaceFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(QStringLiteral("Korvelle"));
    const int minutes = settings.value(kAutosaveKey, kDefaultAutosaveMinutes).toInt();
    m_autosaveTimer.setInterval(std::max(0, minutes) * 60 * 1000);
    // A station with nothing unsaved needs no backup: one written anyway
    // would offer a recovery at the next opening for changes never made.
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] {
        if (isModified())
            autoSave();
    });
    // The title's mark follows every command, undo and redo, and each open,
    // close and save.
    connect(stationUndoStack(), &QUndoStack::indexChanged, this, &StationCommands::modifiedChanged);
    connect(stationUndoStack(), &QUndoStack::cleanChanged, this, &StationCommands::modifiedChanged);
    connect(this, &StationCommands::stationChanged, this, &StationCommands::modifiedChanged);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::cleanChanged, this,
            [this](bool clean) {
                const bool changed = !clean && m_open.value();
                if (changed == m_changedElsewhere)
                    return;
                m_changedElsewhere = changed;
                emit modifiedChanged();
            });
    // Other parts of the program ask for a save through the broker.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::saveStation, this, [this] {
        if (m_open.value())
            saveStation();
    });
}

StationCommands::~StationCommands()
{
    vtl::layout::setLibraryBodyCheck(nullptr);
}

void StationCommands::registerActions(std::function<void(const QString&)> report)
{
    m_report = std::move(report);
    auto* actions = vtl::ActionManager::inst();
    auto arg = [this](int n) { return vtl::MethodAction::GetArgs(this, n); };
    auto result = [this](bool ok) { vtl::MethodAction::InjectReturn(this, ok); };
    actions->registerSlot(QStringLiteral("vtl.newStation"), this,
                          [=, this] { result(newStation(arg(0).toString(), arg(1).toString(), arg(2).toBool())); });
    actions->registerSlot(QStringLiteral("vtl.openStation"), this,
                          [=, this] { result(openStation(arg(0), arg(1).toBool())); });
    actions->registerSlot(QStringLiteral("vtl.saveStation"), this, [=, this] { result(saveStation()); },
                          Qt::makePropertyBinding(m_open));
    actions->registerSlot(QStringLiteral("vtl.saveStationAs"), this,
                          [=, this] { result(saveStationAs(arg(0), arg(1).toBool())); }, Qt::makePropertyBinding(m_open));
    actions->registerSlot(QStringLiteral("vtl.closeStation"), this, [=, this] { result(closeStation()); },
                          Qt::makePropertyBinding(m_open));
}

// A station without unsaved changes is closed as usual; one with changes
// (the program is ending without the question, e.g. on a signal) is backed up
// to its autosave archive for the next start to offer.
void StationCommands::shutdown()
{
    m_autosaveTimer.stop();
    if (!m_open.value())
        return;
    if (!isModified()) {
        closeStation();
        return;
    }
    // The document stays open, so that its autosave stays for the next start;
    // the objects go as on closing. They go also when no autosave is written
    // now (a definition still holds the saving, or the write failed): the
    // last autosave then stays.
    autoSave();
    run(tr("Closing the station"), [&] { releaseOpenStation(); });
}

QString StationCommands::toLocalPath(const QVariant& file) const
{
    if (file.typeId() == QMetaType::QUrl) {
        const QUrl url = file.toUrl();
        // Qt's save dialog may answer with a URL without scheme: a bare path.
        if (url.scheme().isEmpty())
            return url.path(QUrl::FullyDecoded);
        return url.toLocalFile();
    }
    const QString text = file.toString();
    if (text.startsWith(QLatin1String("file:")))
        return QUrl(text).toLocalFile();
    if (text.contains(QLatin1String("://")))
        return {};
    return text;
}

QString StationCommands::stationFile() const
{
    return m_open.value() ? toText(vtl::GetStationFile()) : QString();
}

QString StationCommands::stationName() const
{
    return m_open.value() ? toText(vtl::GetStationFile().stem()) : QString();
}

QString StationCommands::fileExtension() const
{
    return kExtension;
}

QString StationCommands::stationFolder() const
{
    return m_open.value() ? toText(vtl::GetStationFile().parent_path()) : m_workspaceFolder;
}

void StationCommands::setWorkspaceFolder(const QString& folder)
{
    if (folder == m_workspaceFolder)
        return;
    m_workspaceFolder = folder;
    QSettings().setValue(kWorkspaceKey, folder);
    emit workspaceFolderChanged();
}

void StationCommands::setAutosaveInterval(int milliseconds)
{
    milliseconds = std::max(0, milliseconds);
    if (milliseconds == m_autosaveTimer.interval())
        return;
    m_autosaveTimer.setInterval(milliseconds);
    updateTimer();
    emit autosaveIntervalChanged();
}

// A relative folder is taken inside the folder the dialog shows, not the
// program's working directory.
std::filesystem::path StationCommands::resolveFolder(const QString& folder) const
{
    const std::filesystem::path typed = ToPath(toLocalPath(folder.trimmed()));
    if (typed.is_absolute())
        return typed.lexically_normal();
    const std::filesystem::path base = std::filesystem::absolute(ToPath(m_workspaceFolder));
    return (base / typed).lexically_normal();
}

QString StationCommands::newStationFile(const QString& name, const QString& folder) const
{
    const QString trimmed = name.trimmed();
    try {
        checkStationName(trimmed);
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (folder.trimmed().isEmpty() || toLocalPath(folder.trimmed()).isEmpty())
        return {};
    return toText(resolveFolder(folder) / ToPath(trimmed + QLatin1Char('.') + kExtension));
}

QString StationCommands::saveAsFile(const QVariant& file, const QVariant& folder) const
{
    const QString path = toLocalPath(file);
    if (path.isEmpty())
        return {};
    std::filesystem::path target = ToPath(path);
    if (target.is_relative()) {
        const QString base = toLocalPath(folder);
        target = std::filesystem::absolute(ToPath(base.isEmpty() ? stationFolder() : base)) / target;
    }
    target = target.lexically_normal();
    const QString fileName = toText(target.filename());
    // A bare extension (".msln") or a folder names no station.
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        return {};
    if (target.extension().empty())
        target += "." + kExtension.toStdString();
    return toText(target);
}

bool StationCommands::fileExists(const QVariant& file) const
{
    const QString path = toLocalPath(file);
    std::error_code ec;
    return !path.isEmpty() && std::filesystem::exists(ToPath(path), ec);
}

bool StationCommands::hasNewerAutosave(const QVariant& file) const
{
    const QString path = toLocalPath(file);
    return !path.isEmpty() && vtl::station::HasNewerAutosave(ToPath(path));
}

bool StationCommands::isModified() const
{
    return m_open.value() && (m_changedElsewhere || vtl::station::IsModified() || !stationUndoStack()->isClean());
}

bool StationCommands::newStation(const QString& name, const QString& folder, bool replace)
{
    return run(tr("Creating the station"), [&] {
        refuseWhileOpening();
        const QString trimmed = name.trimmed();
        checkStationName(trimmed);
        if (folder.trimmed().isEmpty())
            throw std::invalid_argument("no folder given for the new station");
        const std::filesystem::path base = resolveFolder(folder);
        const std::filesystem::path file = base / ToPath(trimmed + QLatin1Char('.') + kExtension);
        std::error_code ec;
        if (!replace && std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            throw std::runtime_error(vtl::common::format("The station {} already exists", file));
        std::filesystem::create_directories(base);
        closeOpenStation();
        vtl::station::Create(file);
        setWorkspaceFolder(toText(base));
        afterOpen(tr("Station %1 created").arg(toText(file.stem())));
    });
}

bool StationCommands::openStation(const QVariant& file, bool recover)
{
    return run(tr("Opening the station"), [&] {
        const QString path = toLocalPath(file);
        if (path.isEmpty())
            throw std::invalid_argument("no station file given");
        refuseWhileOpening();
        closeOpenStation();
        m_openingName = toText(ToPath(path).stem());
        report(tr("Opening the station %1").arg(m_openingName));
        const auto unpack = [this](const std::filesystem::path& archive, const std::filesystem::path& folder) {
            unpackAside(archive, folder);
        };
        if (recover)
            vtl::station::Recover(ToPath(path), unpack);
        else
            vtl::station::Load(ToPath(path), unpack);
        const QStringList refused = checkBodiesAside();
        QString outcome = recover ? tr("Station %1 is open, recovered from its autosave: save it to keep the changes")
                                        .arg(toText(ToPath(path).stem()))
                                  : tr("Station %1 is open").arg(toText(ToPath(path).stem()));
        if (refused.size() == 1)
            outcome += tr("; 1 body could not be loaded: %1").arg(refused.front());
        else if (!refused.isEmpty())
            outcome += tr("; %1 bodies could not be loaded: %2").arg(refused.size()).arg(refused.join(QStringLiteral("; ")));
        // When other items were left out too, the window was told of all in one.
        if (!afterOpen(outcome) && !refused.isEmpty())
            emit loadIncomplete(tr("Opening the station"), outcome);
    });
}

// Every body of the opening station is loaded whole by a child process under
// limits first (see geometry/BodyCheck.h); the ones it refused are marked, so
// that nothing reads them, and named here.
QStringList StationCommands::checkBodiesAside()
{
    vtl::layout::Body::ClearRefusals();
    const std::vector<vtl::geometry::BodySource> bodies = vtl::geometry::stationBodies(vtl::GetStationElem());
    if (bodies.empty())
        return {};
    const vtl::geometry::BodyCheckLimits limits = bodyCheckLimits();
    std::vector<vtl::geometry::BodyVerdict> verdicts;
    runAside(OpenPhase::Bodies, [&](const Progress& progress, const std::atomic<bool>& stop) {
        verdicts = vtl::geometry::checkBodies(bodies, limits, progress, &stop);
    });
    QStringList refused;
    for (std::size_t i = 0; i < bodies.size() && i < verdicts.size(); ++i) {
        if (verdicts[i].loadable)
            continue;
        vtl::layout::Body::SetRefusal(bodies[i].element, verdicts[i].reason);
        refused << QStringLiteral("%1: %2").arg(QString::fromStdString(bodies[i].name),
                                               QString::fromStdString(verdicts[i].reason));
    }
    return refused;
}

void StationCommands::setSaveHeld(bool held)
{
    if (held == m_saveHeld)
        return;
    m_saveHeld = held;
    if (held)
        return;
    const bool save = std::exchange(m_saveWaiting, false);
    const bool autosave = std::exchange(m_autosaveWaiting, false);
    if (!m_open.value())
        return;
    if (save)
        saveStation();
    else if (autosave && isModified())
        autoSave();
}

bool StationCommands::saveStation()
{
    if (m_saveHeld) {
        m_saveWaiting = true;
        report(tr("The station is saved once the open definition is finished"));
        return false;
    }
    return run(tr("Saving the station"), [&] {
        refuseWhileOpening();
        if (!m_open.value())
            throw std::logic_error("no station is open");
        runSaveActions();
        vtl::station::Save();
        markSaved();
        report(tr("Station saved at %1").arg(clockTime()));
        emit stationSaved(stationFile());
    });
}

bool StationCommands::saveStationAs(const QVariant& file, bool replace)
{
    if (m_saveHeld) {
        report(tr("The station is saved once the open definition is finished"));
        return false;
    }
    return run(tr("Saving the station"), [&] {
        refuseWhileOpening();
        if (!m_open.value())
            throw std::logic_error("no station is open");
        const QString path = saveAsFile(file, QVariant());
        if (path.isEmpty())
            throw std::invalid_argument(vtl::common::format("no station file given (\"{}\" names none)",
                                                            toLocalPath(file).toStdString()));
        const std::filesystem::path target = ToPath(path);
        std::error_code ec;
        if (!replace && target != vtl::GetStationFile() && std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
            throw std::runtime_error(vtl::common::format("The file {} already exists", target));
        runSaveActions();
        vtl::station::SaveAs(target);
        markSaved();
        emit stationChanged();
        report(tr("Station saved as %1 at %2").arg(path, clockTime()));
        emit stationSaved(stationFile());
    });
}

bool StationCommands::closeStation()
{
    return run(tr("Closing the station"), [&] {
        refuseWhileOpening();
        closeOpenStation();
    });
}

bool StationCommands::autoSave()
{
    if (!m_open.value() || m_opening)
        return false;
    if (m_saveHeld) {
        m_autosaveWaiting = true;
        return false;
    }
    return run(tr("Autosaving the station"), [&] {
        vtl::station::AutoSave();
        const QString file = toText(vtl::GetStationFile()) + QStringLiteral(".autosave");
        stationLogger().info(vtl::common::format("Station autosaved to {}", file.toStdString()));
        setNote(tr("Autosaved at %1").arg(clockTime()));
        emit autosaved(file);
    });
}

// Every command reports its own failure: nothing reaches the event loop.
bool StationCommands::run(const QString& what, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        stationLogger().error(vtl::common::format("{}: {}", what.toStdString(), error.what()));
        const bool open = vtl::station::IsOpen();
        if (open != m_open.value()) {
            m_open = open;
            updateTimer();
            emit stationChanged();
        }
        report(tr("%1 failed: %2").arg(what, message));
        emit commandFailed(what, ReadableMessage(message));
        return false;
    }
}

bool StationCommands::afterOpen(const QString& outcome)
{
    m_open = true;
    updateTimer();
    setNote({});
    emit stationChanged();
    stationLogger().info(vtl::common::format("Station opened: {}", vtl::GetStationFile()));
    auto* actions = vtl::ActionManager::inst();
    for (const QString& action : LoadActions) {
        if (actions->hasAction(action))
            actions->invokeAction(action);
    }
    vtl::broker::SignalBroker::stationLoaded();
    // What the load actions filled in is the station as opened.
    markSaved();
    report(outcome);
    // Objects the document holds but the opening left out stay in the
    // document; the window says once which and why.
    const std::vector<std::string> notLoaded = vtl::station::TakeNotLoaded();
    if (notLoaded.empty())
        return false;
    const QString count = notLoaded.size() == 1 ? tr("1 item of the station")
                                                : tr("%1 items of the station").arg(notLoaded.size());
    QString message = tr("%1; %2 could not be loaded:").arg(outcome, count);
    QString all = message;
    for (const std::string& line : notLoaded)
        all += QLatin1Char('\n') + QString::fromStdString(line);
    stationLogger().warn(all.toStdString());
    // A box keeps to what a reader takes in; the log holds every line.
    constexpr std::size_t shown = 12;
    for (std::size_t i = 0; i < notLoaded.size() && i < shown; ++i)
        message += QLatin1Char('\n') + QString::fromStdString(notLoaded[i]);
    if (notLoaded.size() > shown)
        message += QLatin1Char('\n') + tr("and %1 more, listed in the log").arg(notLoaded.size() - shown);
    report(message);
    emit commandFailed(tr("Opening the station"), message);
    return true;
}

void StationCommands::markSaved()
{
    m_changedElsewhere = false;
    vtl::station::MarkUnmodified();
    stationUndoStack()->setClean();
    emit modifiedChanged();
}

void StationCommands::report(const QString& text)
{
    if (m_report)
        m_report(text);
}

void StationCommands::setNote(const QString& text)
{
    if (text == m_note)
        return;
    m_note = text;
    emit noteChanged();
}

void StationCommands::closeOpenStation()
{
    if (!m_open.value() && !vtl::station::IsOpen())
        return;
    const QString name = stationName();
    releaseOpenStation();
    vtl::station::Close();
    if (!name.isEmpty())
        report(tr("Station %1 is closed").arg(name));
}

void StationCommands::releaseOpenStation()
{
    m_saveWaiting = m_autosaveWaiting = false;
    // The simulation thread lets go of the station first: a run or a queued
    // job would otherwise reach objects freed below.
    vtl::simulation::StopStationWork();
    auto* actions = vtl::ActionManager::inst();
    for (const QString& action : CloseActions) {
        if (actions->hasAction(action))
            actions->invokeAction(action);
    }
    // What the stopping controllers posted meanwhile.
    vtl::simulation::StopStationWork();
    // The commands of the closed station name its objects: none stays undoable.
    stationUndoStack()->clear();
    m_open = false;
    m_changedElsewhere = false;
    updateTimer();
    setNote({});
    emit stationChanged();
    vtl::simulation::ReleaseStationObjects();
}

void StationCommands::refuseWhileOpening() const
{
    if (m_opening)
        throw std::runtime_error(tr("a station is being opened; try again once it is open").toStdString());
}

namespace {

// Shared by the worker and the waiting thread, so that neither outlives what
// the other writes.
struct AsideJob {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
    std::atomic<bool> finished{false};
    std::atomic<bool> stop{false};
    std::exception_ptr error;
};

int clampedCount(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

void StationCommands::unpackAside(const std::filesystem::path& archive, const std::filesystem::path& folder)
{
    runAside(OpenPhase::Unpack, [&](const Progress& progress, const std::atomic<bool>&) {
        vtl::common::ZipManager::Unpack(archive, folder, progress);
    });
}

// A large station takes seconds to unpack and to check. Meanwhile the window
// keeps painting and answering, the way a modal dialog's loop does: the
// progress is shown, and commands that would meet the half-open station are
// refused. Returning only once the work is done keeps every caller's order:
// an automation request is answered when its station is open.
void StationCommands::runAside(OpenPhase phase, const std::function<void(const Progress&, const std::atomic<bool>&)>& work)
{
    auto job = std::make_shared<AsideJob>();
    m_openDone = 0;
    m_openTotal = 0;
    m_openPhase = phase;
    m_opening = true;
    emit openProgressChanged();
    emit openingChanged();
    struct Ended {
        StationCommands* commands;
        ~Ended()
        {
            commands->m_opening = false;
            emit commands->openingChanged();
        }
    } ended{this};

    std::thread worker([job, &work] {
        try {
            work(
                [&job](std::size_t done, std::size_t total) {
                    job->total.store(total, std::memory_order_relaxed);
                    job->done.store(done, std::memory_order_relaxed);
                },
                job->stop);
        } catch (...) {
            job->error = std::current_exception();
        }
        job->finished.store(true, std::memory_order_release);
    });

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    const auto update = [this, &job, &loop] {
        const int done = clampedCount(job->done.load(std::memory_order_relaxed));
        const int total = clampedCount(job->total.load(std::memory_order_relaxed));
        if (done != m_openDone || total != m_openTotal) {
            m_openDone = done;
            m_openTotal = total;
            emit openProgressChanged();
        }
        if (job->finished.load(std::memory_order_acquire))
            loop.quit();
    };
    connect(&poll, &QTimer::timeout, &loop, update);
    poll.start();
    // Also returns at once when the program is quitting; the work is then
    // told to stop, and the join waits for it.
    loop.exec();
    if (!job->finished.load(std::memory_order_acquire))
        job->stop.store(true);
    worker.join();
    poll.stop();
    if (job->error)
        std::rethrow_exception(job->error);
}

void StationCommands::updateTimer()
{
    if (m_open.value() && m_autosaveTimer.interval() > 0)
        m_autosaveTimer.start();
    else
        m_autosaveTimer.stop();
}

}  // namespace plugin::core

#include "moc_StationCommands.cpp"
