#include "plugins/core/CorePlugin.h"

#include "plugins/core/ActionProxy.h"
#include "plugins/core/ExportActions.h"
#include "plugins/core/FirstFrameKeeper.h"
#include "plugins/core/LibraryActions.h"
#include "plugins/core/OpenGLWarmUp.h"
#include "plugins/core/OptionsModel.h"
#include "plugins/core/ReadableMessage.h"
#include "plugins/core/ShellListModel.h"
#include "plugins/core/SignalBridge.h"
#include "plugins/core/SimulationActions.h"
#include "plugins/core/StationDataActions.h"
#include "plugins/core/StationCommands.h"
#include "plugins/core/Theme.h"
#include "plugins/core/TitleBarModel.h"
#include "plugins/core/ToolGroupBarModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "smartcomp/StationLogic.h"
#include "esys/CommandLineParser.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "sdformat/SdfManager.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/StartupStamp.h"
#include "qmlgui/Environment.h"
#include "qmlgui/Init.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/ProgramFont.h"
#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/DeleteObjectActionModel.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/OperationMenuModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/StationDataSortModel.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "qmlgui/model/ToolGroupDescModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "selection/VisualSelection.h"

#include <limits>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <dlfcn.h>

namespace plugin::core {

namespace {

const QString kMainWindowUrl = QStringLiteral("qrc:/core/MainWindow.qml");
const QString kCurrentToolGroupKey = QStringLiteral("core/currentToolGroup");
const QString kToolGroupBarUrl = QStringLiteral("qrc:/core/ToolGroupBar.qml");

// The built-in groups stand in the order a user works through a station, not
// in plug-in load order; any other group follows them in the order it comes.
int toolGroupRank(const QString& id)
{
    static const QStringList order{QStringLiteral("Home"), QStringLiteral("Modeling"), QStringLiteral("Process"),
                                   QStringLiteral("Simulation"), QStringLiteral("Exporter")};
    const int rank = static_cast<int>(order.indexOf(id));
    return rank < 0 ? static_cast<int>(order.size()) : rank;
}

std::string str(const QString& text)
{
    return text.toStdString();
}

vtl::AppLogger& coreLogger()
{
    return vtl::AppLogger::inst();
}

void addOrReplace(ShellListModel* model, int row, ShellListModel::Entry entry)
{
    if (row >= 0)
        model->replace(row, std::move(entry));
    else
        model->append(std::move(entry));
}

// The widget and style modules' import folder, "qml" beside the program and
// beside the plug-in folder this plug-in was loaded from (the two differ in
// tests). The Flat style becomes the controls' style when a folder holds it;
// it must be chosen before the first QtQuick.Controls import.
void addModuleImportPaths(QQmlEngine& engine)
{
    bool flatFound = false;
    QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/qml")};
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&addModuleImportPaths), &info) != 0 && info.dli_fname)
        folders << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(QStringLiteral("../qml"));
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder);
        if (QFileInfo(path).isDir() && !engine.importPathList().contains(path))
            engine.addImportPath(path);
        flatFound = flatFound || QFileInfo::exists(path + QStringLiteral("/Flat/qmldir"));
    }
    if (flatFound)
        QQuickStyle::setStyle(QStringLiteral("Flat"));
    else
        coreLogger().warn("The Flat style is not beside the program: the controls keep Qt's default style");
}

}  // namespace

CorePlugin::CorePlugin(QObject* parent)
    : vtl::IPlugin(parent),
      m_toolGroups(new ShellListModel(this)),
      m_panels(new ShellListModel(this)),
      m_activities(new ShellListModel(this)),
      m_statusControls(new ShellListModel(this)),
      m_optionPages(new ShellListModel(this)),
      m_editors(new ShellListModel(this)),
      m_theme(new Theme(this)),
      m_actions(new ActionProxy(this)),
      m_signalBridge(new SignalBridge(this)),
      m_options(new OptionsModel(this)),
      m_station(new StationCommands(this)),
      m_simulation(new SimulationActions(m_station, this)),
      m_titleBar(new TitleBarModel(this)),
      m_toolGroupBar(new ToolGroupBarModel(this))
{
    installPluginTranslator(QStringLiteral("coreaddon"));
    if (QCoreApplication::instance())
        m_engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    // Failures of actions reach the user in the status bar.
    connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed, this,
            [this](const QString& name, const QString& error) { showMessage(tr("%1 failed: %2").arg(name, error)); });
    connect(m_actions, &ActionProxy::messageRequested, this, &CorePlugin::showMessage);
    // What any part of the program refuses or fails through the broker
    // (a delete that is not allowed, a library that cannot be saved) is told
    // in a box over the window; a worker's report arrives through the queue.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::messageBox, this,
            [this](const std::string& text) { showMessageBox(QString::fromStdString(text)); });
    m_actions->setDisabledReasons([this](const QString& name) { return m_simulation->disabledReason(name); });
    // A message stays until the station has changed after it: a later
    // command, an undo or another station makes it stale.
    const auto clearStale = [this] {
        if (!m_messageSettled || m_message.isEmpty())
            return;
        m_message.clear();
        emit messageChanged();
    };
    connect(vtl::CommandManager::inst()->undoStack(), &QUndoStack::indexChanged, this, clearStale);
    connect(m_station, &StationCommands::stationChanged, this, clearStale);
    connect(m_titleBar, &TitleBarModel::holdSavedChanged, m_station, &StationCommands::setSaveHeld);
    connect(m_station, &StationCommands::stationChanged, m_actions,
            [this] { m_actions->setStationLoaded(m_station->stationOpen()); });
}

CorePlugin::~CorePlugin()
{
    destroyWindow();
    if (m_engine && m_engine->parent() != this) {
        // The shared context must not keep pointers to objects about to go.
        QQmlContext* context = m_engine->rootContext();
        for (const char* name : {"ui", "vtl", "vtlcore", "vtlstation", "signalBridge", "optionsModel", "titleBarModel",
                                 "toolgroupBarModel"})
            context->setContextProperty(QString::fromLatin1(name), QVariant());
    }
}

QQmlEngine* CorePlugin::engine()
{
    if (!m_engine) {
        coreLogger().warn("No QML engine in the application property \"qmlengine\": the core plug-in makes its own");
        m_engine = new QQmlApplicationEngine(this);
    }
    return m_engine;
}

bool CorePlugin::initialize()
{
    QQmlContext* context = engine()->rootContext();
    // The action dialogs draw their frame's shadow on a transparent margin.
    QQuickWindow::setDefaultAlphaBuffer(true);
    // Once per process: a plug-in loaded again keeps the first start's types.
    if (!vtl::gui::IsInitialized()) {
        if (!qApp->property("qmlengine").value<QObject*>())
            qApp->setProperty("qmlengine", QVariant::fromValue<QObject*>(engine()));
        // The environment exists before the GUI library publishes it.
        if (!vtl::gui::Environment::Get())
            vtl::gui::Environment::Init();
        // The picking service exists before the 3D view makes the scene, so
        // that every visual can register with it.
        vtl::selection::Init();
        vtl::gui::Init();
        // The selection hub shows and hides objects through the named actions.
        vtl::gui::TreeSelectionModel::SetActionInvoker([](const QString& name, const QVariantList& args) {
            vtl::ActionManager::inst()->invokeAction(name, args);
        });
        // A single deleted row goes to the delete command of its object's kind.
        DeleteObjectActionModel::SetDeleteCommand(
            [](int objectType, unsigned objectId) {
                vtl::ActionManager::inst()->invokeDeleteObjectCommand(objectType, objectId);
            },
            [](int objectType) { return vtl::ActionManager::inst()->hasDeleteObjectCommand(objectType); });
    }
    context->setContextProperty(QStringLiteral("ui"), m_theme);
    context->setContextProperty(QStringLiteral("vtl"), m_actions);
    context->setContextProperty(QStringLiteral("vtlcore"), this);
    context->setContextProperty(QStringLiteral("vtlstation"), m_station);
    context->setContextProperty(QStringLiteral("signalBridge"), m_signalBridge);
    // Panes and menus emit and follow the broker's announcements themselves
    // (an operation menu entry picked, a renamed object, the seek bar shown).
    context->setContextProperty(QStringLiteral("signalBroker"), vtl::broker::SignalBrokerPrivate::inst());
    context->setContextProperty(QStringLiteral("optionsModel"), m_options);
    context->setContextProperty(QStringLiteral("titleBarModel"), m_titleBar);
    context->setContextProperty(QStringLiteral("toolgroupBarModel"), m_toolGroupBar);
    m_actions->setEngine(engine());
    m_options->setEngine(engine());
    addModuleImportPaths(*engine());
    vtl::gui::UseProgramFont(m_theme->fontSize);
    m_station->registerActions([this](const QString& text) { showMessage(text); });
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.switchToToolGroup"), this, [this] {
        const int row = toolGroupRow(vtl::MethodAction::GetArgs(this, 0).toString(),
                                     vtl::MethodAction::GetArgs(this, 1).toInt());
        if (row >= 0)
            setCurrentToolGroup(row);
        vtl::MethodAction::InjectReturn(this, row >= 0 && m_currentToolGroup == row);
    });
    RegisterExportActions(this, engine(), m_station->bindableStationOpen());
    RegisterLibraryActions(this, engine(), m_station->bindableStationOpen());
    StationDataSelection selection;
    selection.selectedClouds = [this] {
        std::vector<unsigned> clouds;
        for (const unsigned id : getSelectedIdList())
            if (sdf::SdfManager::IsA(id, sdf::ObjectType::PointCloud))
                clouds.push_back(id);
        return clouds;
    };
    selection.selectedPoints = [this](unsigned cloudId) {
        std::vector<unsigned> indexes;
        getSelectedPointCloudIdList(cloudId, &indexes);
        return indexes;
    };
    selection.clearPoints = [](unsigned cloudId) {
        auto& selected = vtl::gui::MouseHandler::Get()->getPointCloudResults();
        const auto found = selected.find(cloudId);
        if (found != selected.end())
            vtl::gui::MouseHandler::Get()->selectPointCloud(cloudId, std::vector<std::uint64_t>(found->second),
                                                           QItemSelectionModel::Deselect);
    };
    RegisterStationDataActions(this, m_station->bindableStationOpen(), std::move(selection));
    // The GUI start published the layout tree on the first engine only.
    context->setContextProperty(QStringLiteral("layoutModel"), vtl::gui::LayoutModel::Get());
    context->setContextProperty(QStringLiteral("treeSelectionModel"), vtl::gui::TreeSelectionModel::Get());
    context->setContextProperty(QStringLiteral("stationDataModel"), vtl::gui::StationDataModel::Get());
    context->setContextProperty(QStringLiteral("stationDataSortModel"), vtl::gui::StationDataSortModel::Get());
    context->setContextProperty(QStringLiteral("operationMenuModel"), vtl::gui::OperationMenuModel::Get());
    initToolGroups(context);
    context->setContextProperty(QStringLiteral("environment"), vtl::gui::Environment::Get());
    // QML asks to quit through the environment; the event loop ends after
    // the asking handler has returned.
    connect(
        vtl::gui::Environment::Get(), &vtl::gui::Environment::quitApp, this, [] { QCoreApplication::quit(); },
        Qt::QueuedConnection);
    // The trees are cleared from the event loop, after the closing command
    // (and an open that may follow it in the same handler) has returned.
    connect(m_station, &StationCommands::stationChanged, this, [this] {
        if (m_station->stationOpen())
            return;
        // Every editor shows something of the station: none is left open on
        // what is gone, nor found again by its title in the next station.
        m_editors->clear();
        setCurrentEditor(-1);
        if (vtl::gui::Environment* environment = vtl::gui::Environment::Get())
            emit environment->closeStation();
    });
    vtl::UiLanguage::inst()->follow(this, [this] {
        addActivityControl(QStringLiteral("core.layout"), tr("Layout"), QStringLiteral("qrc:/images/station.svg"),
                           QStringLiteral("qrc:/core/LayoutPane.qml"));
    });
    return true;
}

// Runs after every other plug-in's extensionsInitialized, so the window is
// built with all context properties and UI entries in place.
void CorePlugin::extensionsInitialized()
{
    // The simulation plug-in, when loaded, has published its run control by now.
    m_simulation->attach(qvariant_cast<QObject*>(engine()->rootContext()->contextProperty(QStringLiteral("simulationControlModel"))));
    createWindow();
}

vtl::IPlugin::ShutdownFlag CorePlugin::aboutToShutdown()
{
    if (m_currentToolGroup >= 0 && m_currentToolGroup < m_toolGroups->count())
        QSettings().setValue(kCurrentToolGroupKey, m_toolGroups->at(m_currentToolGroup).id);
    // Open panes end first, while the station they work on still stands: a
    // mechanism definition puts back the robot it took apart, and none works
    // on objects the station's end has freed.
    if (m_window) {
        for (const char* dialog : {"childActionDialog", "actionDialog"})
            if (QObject* shown = qvariant_cast<QObject*>(m_window->property(dialog));
                shown && shown->property("visible").toBool())
                QMetaObject::invokeMethod(shown, "close");
    }
    m_station->shutdown();
    // The window goes first, while every plug-in object it shows still exists.
    destroyWindow();
    return SynchronousShutdown;
}

std::optional<QSize> CorePlugin::ParseWindowSize(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return std::nullopt;
    return QSize(width, height);
}

void CorePlugin::createWindow()
{
    if (m_window)
        return;
    const QString sizeText = vtl::CommandLineParser::GetValue(QStringLiteral("size"));
    std::optional<QSize> requested;
    if (!sizeText.isEmpty()) {
        requested = ParseWindowSize(sizeText);
        if (!requested)
            coreLogger().warn(vtl::common::format("Ignoring the window size \"{}\": expected <width>x<height>",
                                              str(sizeText)));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_windowSize = FirstWindowSize(requested, m_windowSize, screen ? screen->availableSize() : QSize());

    QQmlEngine* qml = engine();
    if (auto* appEngine = qobject_cast<QQmlApplicationEngine*>(qml)) {
        const auto before = appEngine->rootObjects().size();
        vtl::common::StartupStamp("window-load");
        // The window's files and modules load, and its objects are made,
        // while the platform's OpenGL is readied on a thread of its own. The
        // files the window's loaders open are loaded too; the engine keeps
        // them.
        OpenGLWarmUp openGL;
        openGL.start();
        {
            QStringList urls = firstFrameFiles();
            urls.prepend(kMainWindowUrl);
            // They load on the engine's thread while this one lays out the
            // fonts the window's texts use; the synchronous components then
            // wait for the loads under way.
            std::vector<std::unique_ptr<QQmlComponent>> loading;
            for (const QString& url : urls)
                loading.push_back(std::make_unique<QQmlComponent>(qml, QUrl(url), QQmlComponent::Asynchronous));
            vtl::gui::PrepareProgramFont({m_theme->smallFontSize, m_theme->fontSize, m_theme->titleFontSize});
            for (const QString& url : urls)
                const QQmlComponent loaded(qml, QUrl(url));
        }
        vtl::common::StartupStamp("window-files-loaded");
        openGL.beforeWindow();
        appEngine->load(QUrl(kMainWindowUrl));
        openGL.finish();
        vtl::common::StartupStamp("window-loaded");
        if (appEngine->rootObjects().size() > before)
            m_window = appEngine->rootObjects().last();
    } else {
        QQmlComponent component(qml, QUrl(kMainWindowUrl));
        m_window = component.create();
        if (!m_window)
            coreLogger().error(vtl::common::format("{}", str(component.errorString())));
    }
    if (!m_window) {
        coreLogger().error("The main window could not be created");
        return;
    }
    if (auto* window = qobject_cast<QQuickWindow*>(m_window.data()); window && !requested) {
        // A window manager adds its frame only once the window is shown: the
        // whole frame must fit the available area too.
        auto fitted = std::make_shared<QMetaObject::Connection>();
        *fitted = connect(window, &QQuickWindow::frameSwapped, this, [window, fitted] {
            QObject::disconnect(*fitted);
            const QScreen* screen = window->screen();
            if (!screen)
                return;
            const QRect area = screen->availableGeometry();
            const QMargins frame = window->frameMargins();
            const QSize outer = window->size().grownBy(frame);
            if (outer.width() <= area.width() && outer.height() <= area.height())
                return;
            window->resize(window->size().boundedTo(area.size().shrunkBy(frame)));
            window->setFramePosition(area.topLeft());
        });
    }
    if (auto* window = qobject_cast<QQuickWindow*>(m_window.data())) {
        if (vtl::gui::Environment* environment = vtl::gui::Environment::Get())
            environment->init(window);
        m_actions->setMainWindow(window);
        // A window that shows no frame would never draw: keep asking until it does.
        FirstFrameKeeper::Attach(window);
        // Without a receiver Qt aborts the process on a scene-graph error.
        connect(window, &QQuickWindow::sceneGraphError, this,
                [](QQuickWindow::SceneGraphError, const QString& message) {
                    coreLogger().error(vtl::common::format("Scene graph error: {}", str(message)));
                });
        // Made hidden (MainWindow.qml): shown once OpenGL is ready for it.
        window->setVisible(true);
        // Without a window manager nothing else gives the window the keyboard,
        // and its shortcuts would stay dead until the first click.
        window->requestActivate();
    }
}

QStringList CorePlugin::firstFrameFiles() const
{
    // As MainWindow.qml builds them: its own parts, the shown tool group's
    // bar, the layout tree, the first panel, the status controls.
    QStringList urls{QStringLiteral("qrc:/core/ToolActions.qml"), QStringLiteral("qrc:/vtlgui/StationView.qml"),
                     QStringLiteral("qrc:/core/ViewInfoBox.qml")};
    if (m_currentToolGroup >= 0 && m_currentToolGroup < m_toolGroups->count())
        urls << m_toolGroups->at(m_currentToolGroup).url;
    if (const int layout = m_activities->indexOfId(QStringLiteral("core.layout")); layout >= 0)
        urls << m_activities->at(layout).url;
    if (m_panels->count() > 0)
        urls << m_panels->at(0).url;
    for (int row = 0; row < m_statusControls->count(); ++row)
        urls << m_statusControls->at(row).url;
    if (!m_rightPaneUrl.isEmpty())
        urls << m_rightPaneUrl;
    urls.removeAll(QString());
    urls.removeDuplicates();
    return urls;
}

void CorePlugin::destroyWindow()
{
    // The boxes over the window go with it, while the context they read
    // still holds the theme.
    m_actions->deleteMessageBoxes();
    delete m_window.data();
}

void CorePlugin::initToolGroups(QQmlContext* context)
{
    vtl::gui::ToolGroupDesc::Init();
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    context->setContextProperty(QStringLiteral("toolGroupDesc"), registry);
    // The user's own groups come back with their stored tools.
    const QStringList userGroups = VantrelSettings().value(QStringLiteral("Application/UserToolGroups")).toStringList();
    for (const QString& name : userGroups) {
        if (!registry->hasToolGroup(name)) {
            registry->initToolGroup(name, name, true);
            addToolGroup(name, name, QString(), false);
        }
    }
}

void CorePlugin::addToolGroup(const QString& id, const QString& title, const QString& qmlUrl, bool current)
{
    // A group keeps the model its bar may already show when it is added again.
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    if (registry && !registry->hasToolGroup(id))
        registry->initToolGroup(id, title, false);
    ShellListModel::Entry entry{id, title, qmlUrl.isEmpty() ? kToolGroupBarUrl : qmlUrl, {}, {}};
    int row = m_toolGroups->indexOfId(id);
    if (row >= 0) {
        m_toolGroups->replace(row, std::move(entry));
        // A group given again (its title in a new language) leaves the
        // user's choice of group alone.
        if (!current)
            return;
    } else {
        row = m_toolGroups->count();
        while (row > 0 && toolGroupRank(m_toolGroups->at(row - 1).id) > toolGroupRank(id))
            --row;
        m_toolGroups->insert(row, std::move(entry));
        // The current group stays the same group when one is put before it.
        if (m_currentToolGroup >= row) {
            ++m_currentToolGroup;
            emit currentToolGroupChanged();
        }
    }
    const QString remembered = QSettings().value(kCurrentToolGroupKey).toString();
    if (current || remembered == id) {
        m_toolGroupChosen = true;
        setCurrentToolGroup(row);
    } else if (m_currentToolGroup < 0 || (!m_toolGroupChosen && remembered.isEmpty() && row == 0)) {
        // On a first start the window opens on the first group of the bar.
        setCurrentToolGroup(row);
    }
}

void CorePlugin::addToolGroup(const QString& id, const QString& title, const QString& qmlUrl)
{
    addToolGroup(id, title, qmlUrl, false);
}

QString CorePlugin::newUserToolGroup(const QString& name)
{
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    const QString id = name.trimmed();
    if (!registry)
        return tr("The tool groups are not available.");
    if (id.isEmpty())
        return tr("A tool group needs a name.");
    if (!vtl::gui::ToolGroupDesc::IsValidGroupId(id))
        return tr("A tool group's name cannot hold \"/\" or \"\\\".");
    // A second group of a name would replace the first one's tools.
    if (registry->hasToolGroup(id) || m_toolGroups->indexOfTitle(id) >= 0)
        return tr("There is a tool group named %1 already.").arg(id);
    registry->newUserToolGroup(id);
    addToolGroup(id, id, QString(), true);
    coreLogger().info("New tool group " + str(id));
    return {};
}

bool CorePlugin::isUserToolGroup(const QString& id) const
{
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    const vtl::gui::ToolGroupDescModel* model = registry ? registry->getToolGroupDescModel(id) : nullptr;
    return model && model->isUserDefined();
}

bool CorePlugin::deleteUserToolGroup(const QString& id)
{
    if (!isUserToolGroup(id))
        return false;
    const int row = m_toolGroups->indexOfId(id);
    // The tab goes before its model, which its bar still shows.
    if (row >= 0) {
        const int current = m_currentToolGroup;
        m_toolGroups->removeAt(row);
        m_currentToolGroup = -1;
        setCurrentToolGroup(current > row ? current - 1 : std::min(current, m_toolGroups->count() - 1));
    }
    vtl::gui::ToolGroupDesc::Get()->deleteUserToolGroup(id);
    coreLogger().info("Deleted tool group " + str(id));
    return true;
}

QVariantList CorePlugin::toolTable() const
{
    QVariantList rows;
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    for (int row = 0; registry && row < registry->getActionCount(); ++row) {
        const vtl::gui::ToolDesc& tool = registry->getToolDesc(row);
        rows.append(QVariantMap{{QStringLiteral("row"), row}, {QStringLiteral("name"), tool.name},
                                {QStringLiteral("action"), tool.action}, {QStringLiteral("tip"), tool.tip},
                                {QStringLiteral("icon"), tool.icon}, {QStringLiteral("group"), tool.group}});
    }
    return rows;
}

void CorePlugin::addToolToGroup(const QString& id, int tableRow)
{
    if (auto* registry = vtl::gui::ToolGroupDesc::Get())
        registry->addAction(id, tableRow);
}

void CorePlugin::removeToolFromGroup(const QString& id, int row)
{
    if (auto* registry = vtl::gui::ToolGroupDesc::Get())
        registry->removeAction(id, row);
}

void CorePlugin::moveToolUp(const QString& id, int row)
{
    if (auto* registry = vtl::gui::ToolGroupDesc::Get())
        registry->moveUpCommand(id, row);
}

void CorePlugin::moveToolDown(const QString& id, int row)
{
    if (auto* registry = vtl::gui::ToolGroupDesc::Get())
        registry->moveDownCommand(id, row);
}

void CorePlugin::addPanel(const QString& id, const QString& title, const QString& qmlUrl)
{
    addOrReplace(m_panels, m_panels->indexOfId(id), {id, title, qmlUrl, {}, {}});
}

void CorePlugin::addActivityControl(const QString& id, const QString& title, const QString& iconUrl,
                                    const QString& qmlUrl)
{
    addOrReplace(m_activities, m_activities->indexOfId(id), {id, title, qmlUrl, iconUrl, {}});
}

void CorePlugin::addStatusControl(const QString& qmlUrl)
{
    if (m_statusControls->indexOfId(qmlUrl) < 0)
        m_statusControls->append({qmlUrl, {}, qmlUrl, {}, {}});
}

void CorePlugin::addOptionPage(const QString& title, const QString& qmlUrl)
{
    // A page given again under a new title (a new language) keeps its row.
    int row = m_optionPages->indexOfTitle(title);
    if (row < 0)
        row = m_optionPages->indexOfUrl(qmlUrl);
    addOrReplace(m_optionPages, row, {title, title, qmlUrl, {}, {}});
}

void CorePlugin::openRightPane(const QString& title, const QString& qmlUrl)
{
    m_rightPaneTitle = title;
    m_rightPaneUrl = qmlUrl;
    emit rightPaneChanged();
}

void CorePlugin::closeRightPane()
{
    openRightPane({}, {});
}

void CorePlugin::addEditor(const QString& title, const QString& qmlUrl)
{
    addEditor(title, qmlUrl, {});
}

void CorePlugin::addEditor(const QString& title, const QString& qmlUrl, const QVariantMap& properties)
{
    int row = m_editors->indexOfTitle(title);
    if (row < 0) {
        m_editors->append({title, title, qmlUrl, {}, properties});
        row = m_editors->count() - 1;
    } else if (m_editors->at(row).url != qmlUrl || m_editors->at(row).properties != properties) {
        // The same title for another object (a component of the same name in
        // a later station, say): the open editor would edit what is gone.
        m_editors->removeAt(row);
        m_editors->insert(row, {title, title, qmlUrl, {}, properties});
        if (m_currentEditor == row)
            emit currentEditorChanged(); // same index, another editor
    }
    setCurrentEditor(row);
}

uint CorePlugin::stationLogicId() const
{
    try {
        return vtl::smartcomp::StationLogic::inst()->getId();
    } catch (const std::exception&) {
        return 0;
    }
}

void CorePlugin::removeEditor(const QString& title)
{
    const int row = m_editors->indexOfTitle(title);
    if (row < 0)
        return;
    const int current = m_currentEditor;
    m_editors->removeAt(row);
    if (current > row || current >= m_editors->count())
        setCurrentEditor(current - 1);
    else if (current == row)
        emit currentEditorChanged(); // same index, another editor
}

QQmlContext* CorePlugin::getRootContext()
{
    return engine()->rootContext();
}

void CorePlugin::setProductName(const QString& text)
{
    if (text == m_productName)
        return;
    m_productName = text;
    emit productNameChanged();
}

void CorePlugin::setEulerFormat(const QString& text)
{
    if (text == m_eulerFormat)
        return;
    m_eulerFormat = text;
    m_actions->setEulerFormat(text);
    emit eulerFormatChanged();
}

void CorePlugin::showMessageBox(const QString& text)
{
    const std::unique_ptr<QObject> box(m_actions->messageBox(text));
    if (!box || !QMetaObject::invokeMethod(box.get(), "show", Q_ARG(bool, true)))
        coreLogger().error(vtl::common::format("The message could not be shown: {}", str(text)));
}

// The user reads words; the log keeps the technical text.
void CorePlugin::showMessage(const QString& text)
{
    coreLogger().info(vtl::common::format("Message: {}", str(text)));
    m_message = ReadableMessage(text);
    m_messageSettled = false;
    QTimer::singleShot(0, this, [this] { m_messageSettled = true; });
    emit messageChanged();
}

QList<unsigned> CorePlugin::getSelectedIdList() const
{
    const vtl::gui::TreeSelectionModel* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree)
        return {};
    const std::vector<unsigned> ids = tree->getSelectedIds();
    return QList<unsigned>(ids.begin(), ids.end());
}

void CorePlugin::getSelectedIdList(std::vector<uint>* ids) const
{
    if (!ids)
        return;
    const QList<unsigned> selected = getSelectedIdList();
    ids->assign(selected.begin(), selected.end());
}

void CorePlugin::selectPointCloud(uint cloudId, const std::vector<unsigned long long>& indexes,
                                  QItemSelectionModel::SelectionFlags flags)
{
    // The 3D view holds the one point selection, so that what a click picks
    // and what an extension selects are the same and both show.
    QItemSelectionModel::SelectionFlag flag = QItemSelectionModel::NoUpdate;
    if (flags.testFlag(QItemSelectionModel::Deselect))
        flag = QItemSelectionModel::Deselect;
    else if (flags.testFlag(QItemSelectionModel::Clear))
        flag = QItemSelectionModel::ClearAndSelect;
    else if (flags.testFlag(QItemSelectionModel::Select))
        flag = QItemSelectionModel::Select;
    if (flag == QItemSelectionModel::NoUpdate)
        return;
    std::vector<std::uint64_t> kept;
    kept.reserve(indexes.size());
    for (const unsigned long long index : indexes) {
        // Indexes past what a cloud can hold name no point.
        if (index <= std::numeric_limits<unsigned>::max())
            kept.push_back(index);
    }
    vtl::gui::MouseHandler* view = vtl::gui::MouseHandler::Get();
    view->selectPointCloud(cloudId, kept, flag);
    // Replacing by no points clears: the view would keep the cloud selected
    // with none of its points, for the tree and the deletion of the
    // selected clouds.
    if (flag == QItemSelectionModel::ClearAndSelect && kept.empty())
        view->selectPointCloud(cloudId, {}, QItemSelectionModel::Deselect);
}

void CorePlugin::getSelectedPointCloudIdList(uint cloudId, std::vector<uint>* indexes) const
{
    if (!indexes)
        return;
    indexes->clear();
    const auto& selected = vtl::gui::MouseHandler::Get()->getPointCloudResults();
    const auto found = selected.find(cloudId);
    if (found == selected.end())
        return;
    const std::set<std::uint64_t> sorted(found->second.begin(), found->second.end());
    indexes->assign(sorted.begin(), sorted.end());
}

bool CorePlugin::hasResource(const QString& url) const
{
    const QUrl resource(url);
    if (resource.scheme() == QStringLiteral("qrc"))
        return QFileInfo::exists(QLatin1Char(':') + resource.path());
    return resource.isLocalFile() && QFileInfo::exists(resource.toLocalFile());
}

QAbstractItemModel* CorePlugin::toolGroups() const { return m_toolGroups; }
QAbstractItemModel* CorePlugin::panels() const { return m_panels; }
QAbstractItemModel* CorePlugin::activities() const { return m_activities; }
QAbstractItemModel* CorePlugin::statusControls() const { return m_statusControls; }
QAbstractItemModel* CorePlugin::optionPages() const { return m_optionPages; }
QAbstractItemModel* CorePlugin::editors() const { return m_editors; }

void CorePlugin::setCurrentToolGroup(int index)
{
    index = std::clamp(index, -1, m_toolGroups->count() - 1);
    if (index == m_currentToolGroup)
        return;
    m_currentToolGroup = index;
    emit currentToolGroupChanged();
}

int CorePlugin::toolGroupRow(const QString& id, int position) const
{
    if (!id.isEmpty())
        return m_toolGroups->indexOfId(id);
    return position >= 1 && position <= m_toolGroups->count() ? position - 1 : -1;
}

void CorePlugin::setCurrentEditor(int index)
{
    index = std::clamp(index, -1, m_editors->count() - 1);
    if (index == m_currentEditor)
        return;
    m_currentEditor = index;
    emit currentEditorChanged();
}

}  // namespace plugin::core
