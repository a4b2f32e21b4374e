/*
 * Connects the home plug-in's commands and models to the application. The constructor creates the
 * models and looks up the core plug-in, initialize adds the UI through by-name calls to that
 * plug-in, and extensionsInitialized registers the action slots and delete handlers. An action
 * slot reads its arguments from MethodAction, usually pushes a command to the shared
 * CommandManager so the change can be undone, and may leave an answer with InjectReturn. The
 * invokable methods near the end are a second way in; those that change objects or the log catch
 * exceptions and report them instead of passing them to the caller.
 */
#include "plugins/home/HomeAddon.h"

#include "plugins/home/command/AttachCommands.h"
#include "plugins/home/command/DeleteGeometryCommand.h"
#include "plugins/home/command/DeletePointCloudCommand.h"
#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/home/command/ImportPointCloudCommand.h"
#include "plugins/home/command/ImportMechanismCommand.h"
#include "plugins/home/command/ImportSysTrackCommand.h"
#include "plugins/home/command/FrameCommands.h"
#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/FrameModels.h"
#include "plugins/home/model/ManipulateObjectModel.h"
#include "plugins/home/model/PlaceObjectModel.h"
#include "plugins/home/model/TranslateObjectsModel.h"
#include "plugins/home/command/RenameTreeItemCommand.h"
#include "plugins/home/command/MoveObjectToParentCommand.h"
#include "plugins/home/command/SaveAsLibraryCommand.h"
#include "plugins/home/model/ImportUserLibraryModel.h"
#include "plugins/home/model/MoveObjectPaneModel.h"
#include "plugins/home/model/SetLocalOriginModel.h"
#include "plugins/home/model/SetNormalToFaceModel.h"
#include "plugins/home/model/ShowWorkEnvelopeModel.h"
#include "plugins/home/model/MovementModel.h"
#include "plugins/home/model/SaveAsLibraryModel.h"
#include "plugins/home/model/CreateSpeeddataModel.h"
#include "plugins/home/model/CreateTooldataModel.h"
#include "plugins/home/model/AttachObjectPaneModel.h"
#include "plugins/home/model/AttachmentModel.h"
#include "plugins/home/model/DeviceLibraryGridModel.h"
#include "plugins/home/model/GeometryDataListModel.h"
#include "plugins/home/model/ImportGeometryModel.h"
#include "plugins/home/model/HomeMenuBarModel.h"
#include "plugins/home/model/ImportManipulatorModel.h"
#include "plugins/home/model/ImportPaneModels.h"
#include "plugins/home/model/EventLogFilterModel.h"
#include "plugins/home/model/LogPaneModel.h"
#include "plugins/home/model/RobotLibraryModel.h"
#include "plugins/home/model/SystemLibraryGridModel.h"

#include "common/AppLogger.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "esys/PathText.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "physics/World.h"
#include "broker/SignalBroker.h"
#include "geometry/CADLoader.h"
#include "geometry/GeometryImport.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/ObjectType.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/OperationMenuModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

#include <QCoreApplication>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUndoStack>
#include <QUrl>

namespace plugin::home {

HomeAddon::HomeAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("homeaddon"));
    // Registered under their names so that by-name calls and queued connections can carry these
    // types as arguments or return values.
    qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
    qRegisterMetaType<std::optional<std::vector<vtl::NamePath>>>("std::optional<std::vector<NamePath>>");
    RegisterQmlTypes();
    // Without a Core spec m_core stays null, and initialize tests for that. As a QPointer it also
    // turns null if the core plug-in is destroyed first.
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core")))
        m_core = core->plugin();
    else
        vtl::AppLogger::inst().warn("The home plug-in runs without the core plug-in: it adds no UI");
    m_log = new LogPaneModel(this);
    m_menuBar = new HomeMenuBarModel(this);
    m_families = new UniquedFamilyRobotsModel(this);
    QCoreApplication* app = QCoreApplication::instance();
    // The engine is found through the application's "qmlengine" property. With no application, or
    // a property that holds no QQmlEngine, the cast gives null and the context properties are left
    // out, so the plug-in can also be built without a QML UI.
    if (auto* engine = app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr) {
        // A context property does not pass ownership to the engine: m_families stays a child of
        // this object.
        engine->rootContext()->setContextProperty(QStringLiteral("uniquedFamilyRobotsModel"), m_families);
        engine->rootContext()->setContextProperty(QStringLiteral("movementModel"), MovementModel::inst());
    }
    AttachmentModel::inst();
}

// Both models are children of this object; deleting them here makes them go before the base class
// is torn down, the menu bar ahead of the log. A deleted QObject leaves its parent's child list,
// so nothing is deleted twice. m_families is left to the parent's own cleanup.
HomeAddon::~HomeAddon()
{
    delete m_menuBar;
    delete m_log;
}

// QML creates its own instances of these types, so each needs a constructor without arguments. A
// HomeMenuBarModel made in QML is therefore a different object from the one menuBarModel()
// returns.
void HomeAddon::RegisterQmlTypes()
{
    const char* uri = "plugin.home";
    qmlRegisterType<AttachObjectPaneModel>(uri, 1, 0, "AttachObjectPaneModel");
    qmlRegisterType<CreateFrameModel>(uri, 1, 0, "CreateFrameModel");
    qmlRegisterType<CreateSpeeddataModel>(uri, 1, 0, "CreateSpeeddataModel");
    qmlRegisterType<CreateTooldataModel>(uri, 1, 0, "CreateTooldataModel");
    qmlRegisterType<FrameToFrameModel>(uri, 1, 0, "FrameToFrameModel");
    qmlRegisterType<MoveObjectPaneModel>(uri, 1, 0, "MoveObjectPaneModel");
    qmlRegisterType<PlaceObjectModel>(uri, 1, 0, "PlaceObjectModel");
    qmlRegisterType<RobotLibraryModel>(uri, 1, 0, "RobotLibraryModel");
    qmlRegisterType<SetLocalOriginModel>(uri, 1, 0, "SetLocalOriginModel");
    qmlRegisterType<SetNormalToFaceModel>(uri, 1, 0, "SetNormalToFaceModel");
    qmlRegisterType<HomeMenuBarModel>(uri, 1, 0, "HomeMenuBarModel");
    qmlRegisterType<ImportManipulatorModel>(uri, 1, 0, "ImportManipulatorModel");
    qmlRegisterType<ImportGeometryModel>(uri, 1, 0, "ImportGeometryModel");
    qmlRegisterType<ImportUserLibraryModel>(uri, 1, 0, "ImportUserLibraryModel");
    qmlRegisterType<ImportToolModel>(uri, 1, 0, "ImportToolModel");
    qmlRegisterType<ImportPositionerModel>(uri, 1, 0, "ImportPositionerModel");
    qmlRegisterType<ImportSysTrackModel>(uri, 1, 0, "ImportSysTrackModel");
    qmlRegisterType<ManipulateObjectModel>(uri, 1, 0, "ManipulateObjectModel");
    qmlRegisterType<SaveAsLibraryModel>(uri, 1, 0, "SaveAsLibraryModel");
    qmlRegisterType<ShowWorkEnvelopeModel>(uri, 1, 0, "ShowWorkEnvelopeModel");
    qmlRegisterType<TranslateObjectsModel>(uri, 1, 0, "TranslateObjectsModel");
    // The event log's rows are filtered by a proxy: hidden rows of zero height
    // would each take a delegate in the table's view, which a long log of
    // filtered-out events cannot afford.
    qmlRegisterType<EventLogFilterModel>(uri, 1, 0, "EventLogFilterModel");
}

bool HomeAddon::initialize()
{
    // A missing core plug-in does not count as a failed start: the actions registered later work
    // without the UI.
    if (!m_core)
        return true;
    // The tr() titles are evaluated anew on every run of this callback, while the plain "Home" and
    // "Event" keys stay the same in every language and can identify the entries.
    vtl::UiLanguage::inst()->follow(this, [this] {
        // The method name and argument types are matched at run time, so a changed signature in
        // the core plug-in shows up as a Qt warning and not as a compile error.
        QMetaObject::invokeMethod(m_core, "addToolGroup", Qt::AutoConnection, Q_ARG(QString, QStringLiteral("Home")),
                                  Q_ARG(QString, tr("Home")), Q_ARG(QString, QStringLiteral("qrc:/home/HomeMenuBar.qml")),
                                  Q_ARG(bool, false));
        QMetaObject::invokeMethod(m_core, "addPanel", Qt::AutoConnection, Q_ARG(QString, QStringLiteral("Event")),
                                  Q_ARG(QString, tr("Event")),
                                  Q_ARG(QString, QStringLiteral("qrc:/home/EventLogView.qml")));
    });
    // Passes no translated text, so it stands outside the language callback and is called once.
    QMetaObject::invokeMethod(m_core, "addStatusControl", Qt::AutoConnection,
                              Q_ARG(QString, QStringLiteral("qrc:/home/HomeStatusBar.qml")));
    return true;
}

void HomeAddon::extensionsInitialized()
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    // Handlers are keyed by object type. deleteSelection reaches them through
    // invokeDeleteObjectCommand with the type of each selected object, so a kind that should be
    // deletable from the trees needs its handler here.
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::Frame), [commands](unsigned id) {
        commands->pushInternal(new DeleteFrameCommand(id));
    });
    // Imported geometry: parts and assemblies.
    for (const auto kind : {sdf::ObjectType::Part, sdf::ObjectType::Assembly}) {
        actions->registerObjectDeleteCommand(int(kind), [commands](unsigned id) {
            commands->pushInternal(new DeleteGeometryCommand(id));
        });
    }

    // Each import returns the new object's id, so a pane knows it succeeded.
    auto push = [this, commands](ImportMechanismCommand* command) {
        // Read before the push: from then on the undo stack owns the command and may delete it, as
        // QUndoStack does with merged or obsolete ones.
        const unsigned id = command->mechanismId();
        commands->pushInternal(command);
        // Comes after the push, so a push that throws leaves no id behind that would look like
        // success.
        vtl::MethodAction::InjectReturn(this, id);
    };
    // The slot keeps only the pointer kind, not a copy of the text, so it must be given string
    // literals or other text that outlives the slot.
    auto importer = [this, push](const char* kind) {
        return [this, push, kind] { push(new ImportMechanismCommand(this, kind)); };
    };
    actions->registerSlot(QStringLiteral("vtl.importTool"), this, importer("tool"));
    actions->registerSlot(QStringLiteral("vtl.importDevice"), this, importer("device"));
    // Positioners are imported with the same kind as devices; only the action name differs.
    actions->registerSlot(QStringLiteral("vtl.importPositioner"), this, importer("device"));
    // A track has its own command class, which converts to ImportMechanismCommand and so can share
    // push and its returned id.
    actions->registerSlot(QStringLiteral("vtl.importTrack"), this, [this, push] { push(new ImportSysTrackCommand(this)); });
    // A save that cannot write its file changes nothing and pushes nothing.
    actions->registerSlot(QStringLiteral("vtl.saveAsLibrary"), this,
                          [this, commands] { commands->pushInternal(new SaveAsLibraryCommand(this)); });
    // An attached source, or a detach of an unattached object, is refused
    // before anything is pushed, on whichever thread asks; the push itself
    // happens on the GUI thread.
    actions->registerSlot(QStringLiteral("vtl.attach"), this, [this] {
        // toUInt gives 0 for an argument that is no number, so RequireAttachable is what decides
        // about such input.
        const uint source = vtl::MethodAction::GetArgs(this, 0).toUInt();
        const uint target = vtl::MethodAction::GetArgs(this, 1).toUInt();
        // Holds copies of the ids, so it stays valid after this slot has returned.
        auto check = [source, target] { RequireAttachable(source, target); };
        check();
        // The command is constructed here, on the calling thread, before PushOnGuiThread is
        // entered; it takes this object, under which the action's arguments are found. The check
        // goes along with it because the objects may have changed since the call above.
        PushOnGuiThread(this, check, new AttachCommand(this));
    });
    actions->registerSlot(QStringLiteral("vtl.detach"), this, [this] {
        const uint source = vtl::MethodAction::GetArgs(this, 0).toUInt();
        auto check = [source] { RequireDetachable(source); };
        check();
        PushOnGuiThread(this, check, new DetachCommand(this));
    });
    // PoseActionBody is given the action's name, so one function can build the slots of four
    // actions: this one, setWristPose, setObjectVisible and setPose.
    actions->registerSlot(QStringLiteral("vtl.copyOrientToSelection"), this,
                          PoseActionBody(this, QStringLiteral("vtl.copyOrientToSelection")));
    // A query only: it pushes no command and answers through the injected return value.
    actions->registerSlot(QStringLiteral("vtl.canApplyCopyOrient"), this, [this] {
        vtl::MethodAction::InjectReturn(this, CanApplyCopyOrient(vtl::MethodAction::GetArgs(this)));
    });
    actions->registerSlot(QStringLiteral("vtl.setWristPose"), this, PoseActionBody(this, QStringLiteral("vtl.setWristPose")));
    // A move the tree would refuse (a cycle, a part of a library-connected
    // object) throws before anything is pushed. During a run the set-parent
    // component asks from the simulation thread: the move is queued to the
    // GUI thread and checked again there.
    actions->registerSlot(QStringLiteral("vtl.moveObjectToParent"), this, [this, commands] {
        const uint source = vtl::MethodAction::GetArgs(this, 0).toUInt();
        const uint target = vtl::MethodAction::GetArgs(this, 1).toUInt();
        const bool keep = vtl::MethodAction::GetArgs(this, 2).toBool();
        // thread() is the thread this object lives in. When the caller is already there, the
        // command is pushed directly and an exception from it reaches the caller.
        if (QThread::currentThread() == thread()) {
            commands->pushInternal(new MoveObjectToParentCommand(source, target, keep));
            return;
        }
        // Checked on the calling thread as well, since an exception from the queued call could no
        // longer reach the caller.
        MoveObjectToParentCommand::RequireMove(source, target);
        // With this object as context, Qt drops the queued call if the add-on is destroyed first.
        // The ids are captured by value because the slot will have returned by then.
        QMetaObject::invokeMethod(
            this,
            [commands, source, target, keep] {
                // The tree may have changed while the move was queued, so it can still be refused
                // here. The exception must stop at this point: Qt does not support exceptions that
                // pass through its event loop.
                try {
                    commands->pushInternal(new MoveObjectToParentCommand(source, target, keep));
                } catch (const std::exception& refusal) {
                    vtl::AppLogger::inst().error(std::string("A queued move is dropped: ") + refusal.what());
                }
            },
            Qt::QueuedConnection);
    });
    actions->registerSlot(QStringLiteral("vtl.renameTreeItem"), this,
                          [this, commands] { commands->pushInternal(new RenameTreeItemCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.setObjectVisible"), this,
                          PoseActionBody(this, QStringLiteral("vtl.setObjectVisible")));
    actions->registerSlot(QStringLiteral("vtl.setPose"), this, PoseActionBody(this, QStringLiteral("vtl.setPose")));
    actions->registerSlot(QStringLiteral("vtl.deleteSelection"), this, [this] { deleteSelection(); });

    // Point clouds: their file import, answering the new cloud's id, and their delete.
    actions->registerSlot(QStringLiteral("vtl.importPointCloud"), this, [this, commands] {
        const QVariant arg = vtl::MethodAction::GetArgs(this, 0);
        const QUrl url = arg.toUrl();
        const QString file = url.isLocalFile() ? url.toLocalFile() : arg.toString();
        auto* command = new ImportPointCloudCommand(vtl::ToPath(file));
        // As with the mechanism imports, the id is taken before the command is handed over.
        const unsigned id = command->cloudId();
        commands->pushInternal(command);
        vtl::MethodAction::InjectReturn(this, id);
    });
    actions->registerObjectDeleteCommand(int(sdf::ObjectType::PointCloud), [commands](unsigned id) {
        commands->pushInternal(new DeletePointCloudCommand(id));
    });
}

// The selected objects go through the delete handlers of their kinds, as one
// undo step, all or none: after a refusal (the trees check first, so that is
// a caller's mistake) the ones deleted come back and no step stays behind.
// Children that went with a parent are no longer registered and are skipped,
// so the macro is always closed.
void HomeAddon::deleteSelection()
{
    const vtl::gui::TreeSelectionModel* selection = vtl::gui::TreeSelectionModel::Get();
    // Returns before the macro is opened, so an empty selection leaves the undo stack and its redo
    // steps untouched.
    if (!selection || !selection->hasSelection())
        return;
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    bool done = true;
    commands->beginMacro(tr("Delete"));
    for (unsigned id : selection->getSelectedIds()) {
        // With parent 5 and its child 6 both selected, deleting 5 also removes 6; the loop then
        // passes over 6 and done stays true.
        if (!sdf::SdfManager::Exists(id))
            continue;
        done = actions->invokeDeleteObjectCommand(int(sdf::SdfManager::Get(id)->getType()), id);
        // Leaves the loop rather than the function, because endMacro below has to match
        // beginMacro.
        if (!done)
            break;
    }
    commands->endMacro();
    QUndoStack* stack = commands->undoStack();
    // The command last carried out sits just below the stack's index: at index 3 it is command(2).
    // The stack hands it out as const, hence the cast for undo and setObsolete.
    auto* macro = stack->index() > 0 ? const_cast<QUndoCommand*>(stack->command(stack->index() - 1)) : nullptr;
    // A complete deletion with at least one child command stays as the undo step. A refused one
    // goes on to be rolled back, and so does an empty macro, which would otherwise leave an undo
    // step that does nothing.
    if (!macro || (done && macro->childCount() > 0))
        return;
    try {
        // Undoes the child commands in reverse order, which brings back the objects deleted before
        // the refusal. It is called directly because the stack's own undo skips the undo of an
        // obsolete command.
        macro->undo();
    } catch (const std::exception& error) {
        // Only logged, so that the macro is still taken off the stack below.
        vtl::AppLogger::inst().error(std::string("Restoring the selection after a refused deletion failed: ") +
                                     error.what());
    }
    // An obsolete command leaves the stack when it is undone.
    macro->setObsolete(true);
    // For an obsolete command QUndoStack only deletes it and lowers the index, without calling its
    // undo, so the children are not undone a second time. The macro pointer is dangling from here
    // on.
    stack->undo();
}

// Looks at the first argument only. The text {"type":"copy_orient","src":12} is accepted when
// either tree contains item 12; malformed JSON, an array or another type gives false rather than
// an error.
bool HomeAddon::CanApplyCopyOrient(const QVariantList& args)
{
    if (args.isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(args.front().toString().toUtf8());
    if (document.isNull() || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("type")).toString() != QLatin1String("copy_orient"))
        return false;
    // toInt(0) gives 0 for a missing src and for one that is not a whole number, such as the
    // string "12". Refusing 0 and below also keeps the conversion to uint from wrapping: -1 would
    // become 4294967295.
    const int source = object.value(QStringLiteral("src")).toInt(0);
    if (source <= 0)
        return false;
    // One tree is enough, and a model that does not exist counts as not containing the item.
    if (auto* layout = vtl::gui::LayoutModel::Get(); layout && layout->containsItem(uint(source)))
        return true;
    auto* data = vtl::gui::StationDataModel::Get();
    return data && data->containsItem(uint(source));
}

void HomeAddon::setUsedRobotBrands(QStringList brands)
{
    // Goes to the shared FilteredRobotsModel, the same instance getRobotBrands reads from.
    FilteredRobotsModel::inst()->setUsedRobotBrands(brands);
}

std::vector<std::string> HomeAddon::getRobotBrands()
{
    std::vector<std::string> brands;
    for (const QString& brand : FilteredRobotsModel::inst()->robotBrands())
        brands.push_back(brand.toStdString());
    return brands;
}

std::optional<std::vector<vtl::NamePath>> HomeAddon::getRobotList(std::string brand) const
{
    return RobotLibraryModel::inst()->getRobotList(brand);
}

void HomeAddon::attach(uint sourceId, uint targetId, bool keepPos)
{
    try {
        // Checked before the command is created, so a refusal leaves the undo stack as it was and
        // ends in the log.
        RequireAttachable(sourceId, targetId);
        vtl::CommandManager::inst()->pushInternal(new AttachCommand(sourceId, targetId, keepPos));
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("Attach failed: ") + failure.what());
    }
}

void HomeAddon::setWorldPose(uint objectId, vtl::rob::Pose pose)
{
    try {
        // Has to come before GetWorldPose, which is asked for the pose the object has before the
        // change; an id without an object ends in the log.
        RequireObject(objectId);
        changeObjectPose(objectId, vtl::physics::GetWorldPose(objectId), pose, false);
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("Set world pose failed: ") + failure.what());
    }
}

void HomeAddon::importStep(QString file, double linearDeflection, double angularDeflection, vtl::rob::Pose pose,
                           bool single)
{
    try {
        auto* names = vtl::gui::NameManager::Get();
        // The next free numbers for the default names; without a name manager, numbering starts at
        // 1.
        const unsigned assemblyIndex = names ? names->getNextLayoutObjIndex(QStringLiteral("Assembly")) : 1;
        const unsigned partIndex = names ? names->getNextLayoutObjIndex(QStringLiteral("Part")) : 1;
        vtl::geometry::CadLoaderList loaders;
        // The file is read completely before a command exists, so a failed import leaves nothing
        // on the undo stack.
        loaders.push_back(vtl::geometry::importStep(vtl::ToPath(file), pose,
                                                    linearDeflection, angularDeflection, single, assemblyIndex,
                                                    partIndex));
        vtl::CommandManager::inst()->pushInternal(new ImportGeometryCommand(loaders));
    } catch (const vtl::geometry::CADReadError& failure) {
        // A read error brings its own detail text, so it is reported as it is. Other exceptions go
        // to the handler below, which adds the file name and also writes to the log.
        vtl::broker::SignalBroker::reportEvent("10009", failure.detail, "", "");
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error("Import of " + file.toStdString() + " failed: " + failure.what());
        vtl::broker::SignalBroker::reportEvent("10009", file.toStdString() + ": " + failure.what(), "", "");
    }
}

void HomeAddon::addEventLog(std::string title, std::string detail)
{
    // A failure to log stays here, so a caller's work is not interrupted by its own event message.
    try {
        m_log->addCustomerEvent(title, detail);
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("The event could not be logged: ") + failure.what());
    }
}

uint HomeAddon::addOperationMenu(QString name)
{
    vtl::gui::OperationMenuModel* menu = vtl::gui::OperationMenuModel::Get();
    // 0 stands for no menu item when the operation menu does not exist.
    return menu ? menu->addMenuItem(name) : 0;
}

} // namespace plugin::home

#include "moc_HomeAddon.cpp"
