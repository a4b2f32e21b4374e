#include "plugins/core/StationCommands.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "station/Manager.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;

namespace plugin::core {

namespace {

const QString kExtension = QStringLiteral("msln");
const QString kWorkspaceKey = QStringLiteral("core/workspaceFolder");
const QString kAutosaveKey = QStringLiteral("core/autosaveMinutes");
constexpr int kDefaultAutosaveMinutes = 5;

fs::path toPath(const QString& text)
{
    return fs::path(text.toStdString());
}

QString toText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

vtl::AppLogger& logger()
{
    return vtl::AppLogger::inst();
}

// A station name becomes a file name: one plain path component.
void checkStationName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        throw std::invalid_argument(vtl::common::format("\"{}\" cannot name a station: use a plain file name",
                                                        name.toStdString()));
}

}  // namespace

const QStringList StationCommands::LoadActions = {
    QStringLiteral("vtl.loadControllers"),
    QStringLiteral("vtl.loadTasks"),
    QStringLiteral("vtl.loadScenarios"),
    QStringLiteral("vtl.loadSmartComponents"),
};

StationCommands::StationCommands(QObject* parent) : QObject(parent)
{
    QSettings settings;
    m_workspaceFolder = settings.value(kWorkspaceKey).toString();
    if (m_workspaceFolder.isEmpty())
        m_workspaceFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(QStringLiteral("Korvelle"));
    const int minutes = settings.value(kAutosaveKey, kDefaultAutosaveMinutes).toInt();
    m_autosaveTimer.setInterval(std::max(0, minutes) * 60 * 1000);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &StationCommands::autoSave);
    // Other parts of the program ask for a save through the broker.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::saveStation, this, [this] {
        if (m_open.value())
            saveStation();
    });
}

StationCommands::~StationCommands() = default;

void StationCommands::registerActions(std::function<void(const QString&)> report)
{
    m_report = std::move(report);
    auto* actions = vtl::ActionManager::inst();
    auto arg = [this](int n) { return vtl::MethodAction::GetArgs(this, n); };
    auto result = [this](bool ok) { vtl::MethodAction::InjectReturn(this, ok); };
    actions->registerSlot(QStringLiteral("vtl.newStation"), this,
                          [=, this] { result(newStation(arg(0).toString(), arg(1).toString())); });
    actions->registerSlot(QStringLiteral("vtl.openStation"), this, [=, this] { result(openStation(arg(0))); });
    actions->registerSlot(QStringLiteral("vtl.saveStation"), this, [=, this] { result(saveStation()); },
                          Qt::makePropertyBinding(m_open));
    actions->registerSlot(QStringLiteral("vtl.saveStationAs"), this, [=, this] { result(saveStationAs(arg(0))); },
                          Qt::makePropertyBinding(m_open));
    actions->registerSlot(QStringLiteral("vtl.closeStation"), this, [=, this] { result(closeStation()); },
                          Qt::makePropertyBinding(m_open));
}

void StationCommands::shutdown()
{
    m_autosaveTimer.stop();
    if (m_open.value())
        autoSave();
}

QString StationCommands::toLocalPath(const QVariant& file) const
{
    if (file.typeId() == QMetaType::QUrl)
        return file.toUrl().toLocalFile();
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

bool StationCommands::newStation(const QString& name, const QString& folder)
{
    return run(tr("Creating the station"), [&] {
        const QString trimmed = name.trimmed();
        checkStationName(trimmed);
        if (folder.trimmed().isEmpty())
            throw std::invalid_argument("no folder given for the new station");
        const fs::path base = fs::absolute(toPath(toLocalPath(folder.trimmed())));
        fs::create_directories(base);
        const fs::path file = base / toPath(trimmed + QLatin1Char('.') + kExtension);
        closeOpenStation();
        vtl::station::Create(file);
        setWorkspaceFolder(toText(base));
        afterOpen();
    });
}

bool StationCommands::openStation(const QVariant& file)
{
    return run(tr("Opening the station"), [&] {
        const QString path = toLocalPath(file);
        if (path.isEmpty())
            throw std::invalid_argument("no station file given");
        closeOpenStation();
        vtl::station::Load(toPath(path));
        afterOpen();
    });
}

bool StationCommands::saveStation()
{
    return run(tr("Saving the station"), [&] {
        if (!m_open.value())
            throw std::logic_error("no station is open");
        vtl::station::Save();
        emit stationSaved(stationFile());
    });
}

bool StationCommands::saveStationAs(const QVariant& file)
{
    return run(tr("Saving the station"), [&] {
        if (!m_open.value())
            throw std::logic_error("no station is open");
        QString path = toLocalPath(file);
        if (path.isEmpty())
            throw std::invalid_argument("no station file given");
        if (toPath(path).extension().empty())
            path += QLatin1Char('.') + kExtension;
        vtl::station::SaveAs(toPath(path));
        emit stationChanged();
        emit stationSaved(stationFile());
    });
}

bool StationCommands::closeStation()
{
    return run(tr("Closing the station"), [&] { closeOpenStation(); });
}

bool StationCommands::autoSave()
{
    if (!m_open.value())
        return false;
    return run(tr("Autosaving the station"), [&] {
        vtl::station::AutoSave();
        emit autosaved(toText(vtl::GetStationFile()) + QStringLiteral(".autosave"));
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
        logger().error(vtl::common::format("{}: {}", what.toStdString(), error.what()));
        const bool open = vtl::station::IsOpen();
        if (open != m_open.value()) {
            m_open = open;
            updateTimer();
            emit stationChanged();
        }
        if (m_report)
            m_report(tr("%1 failed: %2").arg(what, message));
        emit commandFailed(what, message);
        return false;
    }
}

void StationCommands::afterOpen()
{
    m_open = true;
    updateTimer();
    emit stationChanged();
    logger().info(vtl::common::format("Station opened: {}", vtl::GetStationFile()));
    auto* actions = vtl::ActionManager::inst();
    for (const QString& action : LoadActions) {
        if (actions->hasAction(action))
            actions->invokeAction(action);
    }
    vtl::broker::SignalBroker::stationLoaded();
    if (m_report)
        m_report(tr("Station %1 is open").arg(stationName()));
}

void StationCommands::closeOpenStation()
{
    if (!m_open.value() && !vtl::station::IsOpen())
        return;
    auto* actions = vtl::ActionManager::inst();
    const QString stopControllers = QStringLiteral("vtl.stopAllControllers");
    if (actions->hasAction(stopControllers))
        actions->invokeAction(stopControllers);
    const QString name = stationName();
    m_open = false;
    updateTimer();
    emit stationChanged();
    vtl::station::Close();
    if (m_report && !name.isEmpty())
        m_report(tr("Station %1 is closed").arg(name));
}

void StationCommands::updateTimer()
{
    if (m_open.value() && m_autosaveTimer.interval() > 0)
        m_autosaveTimer.start();
    else
        m_autosaveTimer.stop();
}

}  // namespace plugin::core
