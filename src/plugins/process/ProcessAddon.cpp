/*
 * Connects the process features to the application in three stages: construction creates the
 * models and publishes them to QML, initialize() adds the tool group and panel, and
 * extensionsInitialized() registers actions and starts following the station. User changes then
 * arrive either as registered actions or as invokables, and both end in commands pushed to the
 * command manager. The invokables run their work through reportFailures(), which turns exceptions
 * into a log line and a message. The main window is reached through m_core by method name, and
 * m_stationOpen is the shared state that enables the tool actions.
 */
#include "plugins/process/ProcessAddon.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/ProcessInstructions.h"
#include "plugins/process/ProcessToolActions.h"
#include "plugins/process/ReportFailure.h"
#include "plugins/process/command/ConvertToMoveCCommand.h"
#include "plugins/process/command/DeleteInstructionsCommand.h"
#include "plugins/process/command/CloneOperationCommand.h"
#include "plugins/process/command/EditFeatureOperationCommand.h"
#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/model/OperationPanePresetModel.h"
#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/TcpTraceModel.h"
#include "plugins/process/model/RegisterModels.h"

#include "common/AppLogger.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfObject.h"
#include "task/FeatureOperation.h"
#include "task/Manager.h"
#include "task/Operation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>

#include <exception>
#include <memory>
#include <string>

namespace plugin::process {

namespace {

// The order is kept and the text becomes UTF-8, so non-ASCII letters in comments survive.
std::vector<std::string> toStrings(const QStringList& texts)
{
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

}  // namespace

ProcessAddon::ProcessAddon() : vtl::IPlugin(nullptr)
{
    installPluginTranslator(QStringLiteral("processaddon"));
    RegisterQmlTypes();
    // Without a Core plug-in m_core stays null, and each later use tests it before calling. Calls
    // through it go by method name, so a changed name or argument type there shows up as a failed
    // call at run time and not as a build error.
    if (vtl::PluginSpec* core = vtl::PluginManager::Spec(QStringLiteral("Core")))
        m_core = core->plugin();
    m_pathEditor = new PathEditorModel(this);
    // The trace model is handed the path editor, which therefore has to exist first.
    m_tcpTrace = new TcpTraceModel(m_pathEditor, this);
    OperationPanePresetModel* presets = OperationPanePresetModel::inst(this);
    if (QCoreApplication::instance()) {
        // A missing "qmlengine" property yields a null pointer through both casts, so the plug-in
        // still comes up without QML and just publishes nothing.
        if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")))) {
            engine->rootContext()->setContextProperty(QStringLiteral("vtlprocess"), this);
            engine->rootContext()->setContextProperty(QStringLiteral("pathEditorModel"), m_pathEditor);
            engine->rootContext()->setContextProperty(QStringLiteral("tcpTraceModel"), m_tcpTrace);
            engine->rootContext()->setContextProperty(QStringLiteral("operationPanePresetModel"), presets);
        }
    }
    presets->initPresets();
}

ProcessAddon::~ProcessAddon() = default;

void ProcessAddon::RegisterQmlTypes()
{
    // The operation and path-editing models register here as they arrive.
    RegisterOperationModels();
}

bool ProcessAddon::initialize()
{
    vtl::task::Init();
    if (m_core) {
        // The titles go through tr() inside the callback, so each run picks up the language then
        // in force. The first argument stays the same untranslated text in all languages and can
        // serve as the key of the group or panel.
        vtl::UiLanguage::inst()->follow(this, [this] {
            QMetaObject::invokeMethod(m_core, "addToolGroup", Q_ARG(QString, QStringLiteral("Process")),
                                      Q_ARG(QString, tr("Process")),
                                      Q_ARG(QString, QStringLiteral("qrc:/process/ProcessMenuBar.qml")),
                                      Q_ARG(bool, false));
            QMetaObject::invokeMethod(m_core, "addPanel", Q_ARG(QString, QStringLiteral("Path Editor")),
                                      Q_ARG(QString, tr("Path Editor")),
                                      Q_ARG(QString, QStringLiteral("qrc:/process/PathEditorPane.qml")));
        });
    }
    return true;
}

void ProcessAddon::extensionsInitialized()
{
    registerActions();
    registerDeleteHandlers();
    followStation();
    RegisterProcessToolActions(this, &m_stationOpen);
}

// Finds the station object through the QML context property "vtlstation". The look-up happens
// once, so that property has to be set before extensionsInitialized() runs. Without an engine or a
// station, m_stationOpen keeps its initial false and the actions bound to it stay disabled.
void ProcessAddon::followStation()
{
    auto* engine = QCoreApplication::instance()
        ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")))
        : nullptr;
    QObject* station = engine ? engine->rootContext()->contextProperty(QStringLiteral("vtlstation")).value<QObject*>()
                              : nullptr;
    if (!station)
        return;
    m_station = station;
    // The station is known here only as a QObject, hence the connection by signal name. The direct
    // call after it is needed because the signal reports later changes, not a station that is open
    // already.
    connect(station, SIGNAL(stationChanged()), this, SLOT(updateStationOpen()));
    updateStationOpen();
}

void ProcessAddon::updateStationOpen()
{
    // m_station is a QPointer, so a destroyed station object reads as null and counts as closed.
    m_stationOpen = m_station && m_station->property("stationOpen").toBool();
    // Told before the closed station's objects go.
    if (!m_stationOpen)
        m_pathEditor->forgetStation();
}

void ProcessAddon::registerActions()
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    // The tree's menu offers it for two selected moves; anything else is
    // refused with the reason before an undo step is made.
    actions->registerSlot(QStringLiteral("vtl.convertSelectedToMoveC"), this, [commands] {
        const auto* selection = vtl::gui::TreeSelectionModel::Get();
        const std::vector<unsigned> ids = selection ? selection->getSelectedIds() : std::vector<unsigned>{};
        // ids[0] and ids[1] below rely on this refusal for any selection shorter than two,
        // including the empty list used when there is no selection model.
        if (const QString refusal = ConvertToMoveCCommand::Refusal(ids); !refusal.isEmpty()) {
            ReportFailure(refusal);
            return;
        }
        commands->pushInternal(new ConvertToMoveCCommand(ids[0], ids[1]));
    });
    actions->registerSlot(QStringLiteral("vtl.createGenericOperation"), this,
                          [this, commands] { commands->pushInternal(new CreateGenericOperationCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.deleteOperation"), this,
                          [this, commands] { commands->pushInternal(new DeleteOperationCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.cloneOperation"), this,
                          [this, commands] { commands->pushInternal(new CloneOperationCommand(this)); });
    actions->registerSlot(QStringLiteral("vtl.deleteInstructions"), this, [this, commands] {
        // Constructing the command collects the selection without changing the station. The
        // unique_ptr deletes a command that turns out empty; release() hands a useful one to the
        // command manager.
        auto command = std::make_unique<DeleteInstructionsCommand>(this);
        // A selection without instructions makes no empty undo step.
        if (!command->isEmpty())
            commands->pushInternal(command.release());
    });
    actions->registerSlot(QStringLiteral("vtl.tcpTrace"), this, [] {
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->openActionDialog1(QStringLiteral("qrc:/process/TcpTracePane.qml"), {});
    });
}

void ProcessAddon::registerDeleteHandlers()
{
    auto* actions = vtl::ActionManager::inst();
    for (const sdf::ObjectType type :
         {sdf::ObjectType::MoveC, sdf::ObjectType::MoveJ, sdf::ObjectType::MoveL, sdf::ObjectType::MoveAbsJ}) {
        // Deleting a single move by its id uses the same command as the action above, given a list
        // of one id instead of the receiver.
        actions->registerObjectDeleteCommand(int(type), [](unsigned id) {
            vtl::CommandManager::inst()->pushInternal(new DeleteInstructionsCommand(std::vector<unsigned>{id}));
        });
    }
}

// Runs the work at once, in the caller's thread, so the lambdas may capture locals by reference.
// The log line carries the name of the invokable and the user's message does not: a failed
// replacePath logs "replacePath: Path has no move instruction" and shows "Path has no move
// instruction". Results the work had not yet assigned keep their initial values.
void ProcessAddon::reportFailures(const char* what, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
        if (m_core)
            QMetaObject::invokeMethod(m_core, "showMessage", Q_ARG(QString, QString::fromUtf8(error.what())));
    }
}

void ProcessAddon::createInstructions(int motionType, const std::vector<vtl::rob::Pose>& poses, uint opId,
                                      uint speeddataId, uint zonedataId, uint wobjId, uint tooldataId)
{
    reportFailures("createInstructions", [&] {
        CreateInstructions(sdf::ObjectType(motionType), poses, {}, {}, opId, speeddataId, zonedataId, wobjId,
                           tooldataId);
    });
}

void ProcessAddon::createInstructionsWithComment(int motionType, const std::vector<vtl::rob::Pose>& poses,
                                                 const std::vector<vtl::rob::ExtJoint>& extJoints,
                                                 const QStringList& comments, uint opId, uint speeddataId,
                                                 uint zonedataId, uint wobjId, uint tooldataId)
{
    reportFailures("createInstructionsWithComment", [&] {
        // Three poses with two sets of axes are refused here. The check also catches poses with an
        // empty axis list, which CreateInstructions() would otherwise take as targets without
        // external axes.
        if (extJoints.size() != poses.size())
            throw std::logic_error("one set of external axes per pose expected");
        CreateInstructions(sdf::ObjectType(motionType), poses, extJoints, toStrings(comments), opId, speeddataId,
                           zonedataId, wobjId, tooldataId);
    });
}

void ProcessAddon::replacePath(const std::vector<vtl::rob::Pose>& poses, const QStringList& comments, uint pathId)
{
    reportFailures("replacePath", [&] { ReplacePath(poses, toStrings(comments), pathId); });
}

uint ProcessAddon::createCompoundOperation(uint taskId, const QString& name)
{
    return createCompoundOperation(taskId, name, 0);
}

uint ProcessAddon::createCompoundOperation(uint taskId, const QString& name, uint parentId)
{
    uint id = 0;
    reportFailures("createCompoundOperation", [&] {
        auto command = std::make_unique<CreateCompoundOperationCommand>(taskId, name, parentId);
        // The id is read while the command is still owned here, since release() gives it away. It
        // reaches the return value only after the push has returned, so a push that throws leaves
        // 0 and the caller never gets the id of an operation that was not made.
        const uint reserved = command->getOperationId();
        vtl::CommandManager::inst()->pushInternal(command.release());
        id = reserved;
    });
    return id;
}

void ProcessAddon::modifyFeatureShapeParams(uint operationId, const vtl::task::FeatureShapeParams& params)
{
    reportFailures("modifyFeatureShapeParams", [&] {
        // Asking first makes an unknown id a quiet no-op; Get would throw for it, and the user
        // would see a message.
        if (!sdf::SdfManager::Exists(operationId))
            return;
        auto* operation = sdf::SdfManager::Get<vtl::task::FeatureOperation>(operationId);
        if (!operation || !operation->hasFeatureShape())
            return;
        // The caller's params are const, so the centre is converted in a copy. With an unrotated
        // work object at x 1000, a centre at x 50 is passed on as x 1050. Params without a centre
        // go through unchanged.
        vtl::task::FeatureShapeParams world = params;
        if (world.center)
            world.center = operation->getWobjWorldPose() * *world.center;
        ModifyFeatureShape(operationId, world);
    });
}

void ProcessAddon::openOptimizePane(uint operationId)
{
    reportFailures("openOptimizePane", [&] {
        // Looked up before the main window is tested, so a wrong id is reported even when there is
        // no window to open the pane in.
        const auto* operation = Lookup<vtl::task::Operation>(operationId, "operation");
        if (!m_core)
            return;
        QMetaObject::invokeMethod(m_core, "removeEditor", Q_ARG(QString, tr("Optimization")));
        const QVariantMap properties{{QStringLiteral("operationId"), operationId},
                                     {QStringLiteral("operationName"), QString::fromStdString(operation->getName())}};
        QMetaObject::invokeMethod(m_core, "addEditor", Q_ARG(QString, QCoreApplication::translate("QObject", "Optimization")),
                                  Q_ARG(QString, QStringLiteral("qrc:/taskdata/OptimizePane.qml")),
                                  Q_ARG(QVariantMap, properties));
    });
}

}  // namespace plugin::process
