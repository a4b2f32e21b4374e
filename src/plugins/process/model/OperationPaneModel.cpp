/*
 * Takes one operation pane from its opening to the generated operation. The paneOpened signal
 * leads through onOpenPane to openPane, which adds the tab rows, expects the page models to have
 * come in through the setters meanwhile, and then fills them for a new or an existing operation.
 * Later run calls generate, which gathers shapes and parameters from the same models, has target
 * poses computed and pushes the commands. A non-zero m_operationId marks the pane as opened.
 * Standard exceptions from openPane and generate end in onOpenPane and run, which turn them into
 * reported failures.
 */
#include "plugins/process/model/OperationPaneModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "plugins/process/command/MacroScope.h"
#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"
#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/OperationBarModel.h"
#include "plugins/process/model/OperationCommonSettingsModel.h"
#include "plugins/process/model/OperationKinds.h"
#include "plugins/process/model/OperationPanePresetModel.h"
#include "plugins/process/model/PathGenerationModel.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "process/CurveMfgTargetPoseGenerator.h"
#include "process/FeatureTargetPoseGenerator.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/SdfManager.h"
#include "task/MfgShape.h"
#include "task/ProcessParams.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

namespace plugin::process {

namespace {

// The wait cursor while a generation runs, taken down on every way out.
class WaitCursor
{
public:
    WaitCursor()
    {
        // Override cursors need a GUI application; under a plain QCoreApplication, or with no
        // application object, the cast gives null and the cursor is left alone.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        // Qt stacks override cursors, so this takes off exactly the one the constructor put on,
        // under the same condition.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and pop an entry that belongs to someone else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shared body of the five page setters. The guarded pointer does not own the model, and the signal
// goes out only on a real change, after the member is set, so a slot that reads the property back
// sees the new model.
template <typename T, typename Signal>
void storePaneModel(QPointer<T>& member, T* value, OperationPaneModel* model, Signal changed)
{
    if (member == value)
        return;
    member = value;
    emit (model->*changed)();
}

}  // namespace

// The bar model is a child of this object and is deleted with it. The single-shot connection drops
// itself at the first paneOpened, so a later opening does not reach this instance.
OperationPaneModel::OperationPaneModel(QObject* parent) : QObject(parent), m_barModel(new OperationBarModel(this))
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &OperationPaneModel::onOpenPane,
                Qt::SingleShotConnection);
}

OperationPaneModel::~OperationPaneModel() = default;

void OperationPaneModel::setCommonSettings(OperationCommonSettingsModel* model)
{
    storePaneModel(m_commonSettings, model, this, &OperationPaneModel::commonSettingsChanged);
}

void OperationPaneModel::setMfgModel(MfgModel* model)
{
    storePaneModel(m_mfgModel, model, this, &OperationPaneModel::mfgModelChanged);
}

void OperationPaneModel::setPathGenModel(PathGenerationModel* model)
{
    storePaneModel(m_pathGenModel, model, this, &OperationPaneModel::pathGenModelChanged);
}

void OperationPaneModel::setApproachRetractModel(AddApproachRetractInstModel* model)
{
    storePaneModel(m_approachRetractModel, model, this, &OperationPaneModel::approachRetractModelChanged);
}

void OperationPaneModel::setEntryAndExit(AddEntryAndExitPaneModel* model)
{
    storePaneModel(m_entryAndExit, model, this, &OperationPaneModel::entryAndExitChanged);
}

void OperationPaneModel::setEditMode(bool on)
{
    if (m_editMode == on)
        return;
    m_editMode = on;
    emit editModeChanged();
}

void OperationPaneModel::setHasTask(bool on)
{
    if (m_hasTask == on)
        return;
    m_hasTask = on;
    emit hasTaskChanged();
}

void OperationPaneModel::onOpenPane(const QVariantList& args)
{
    try {
        openPane(args);
    } catch (const std::exception& error) {
        ReportFailure(tr("The operation pane could not be opened: %1").arg(QString::fromUtf8(error.what())));
    }
}

void OperationPaneModel::openPane(const QVariantList& args)
{
    // The id stays 0 until an opening has got past all its checks, so a non-zero one means the
    // pane is already in use.
    if (m_operationId != 0)
        return;
    if (args.size() != 2)
        throw std::logic_error("the operation pane takes an operation kind and an operation id");
    const int kind = args[0].toInt();
    // An id of 0 asks for a new operation. Arguments (3, 0) open kind 3 under its create title
    // with a generated id; (3, 57) open operation 57 in edit mode under the edit title.
    const auto id = std::uint32_t(args[1].toUInt());

    m_barModel->addPane(tr("Common Settings"), QStringLiteral("qrc:/process/OperationCommonSettings.qml"),
                        CommonSettings);
    const OperationKind* info = FindOperationKind(kind);
    // With an unknown kind the pane keeps its Common Settings tab alone and m_operationId remains
    // 0.
    if (!info)
        return;
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr(id != 0 ? info->editTitle : info->createTitle));
    m_barModel->addPane(tr("Mfg"), QString::fromLatin1(info->mfgPane), MfgGen);
    m_barModel->addPane(tr("Path Generation"), QStringLiteral("qrc:/process/PathGenerationPane.qml"), PathGen);
    // Tabs are told apart by their PaneType value, not by row: Entry & Exit (4) is added before
    // Approach & Retract (3).
    m_barModel->addPane(tr("Entry & Exit"), QStringLiteral("qrc:/process/AddEntryAndExitPane.qml"), EntryExit);
    m_barModel->addPane(tr("Approach & Retract"), QStringLiteral("qrc:/process/AddApproachRetractInst.qml"),
                        ApproachRetract);
    // The frame loads each page as its row arrives; a page that failed to
    // load leaves its model unset.
    if (!m_commonSettings || !m_mfgModel || !m_pathGenModel || !m_approachRetractModel || !m_entryAndExit)
        throw std::logic_error("a page of the operation pane did not load");
    // A page may name the dialog for a new operation while it loads (the
    // curve offset page does): an edited operation's dialog keeps its title.
    if (id != 0)
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr(info->editTitle));

    m_editMode = id != 0;
    m_operationId = m_editMode ? id : sdf::SdfManager::GenerateNextId();
    emit operationIdChanged();

    // Connected ahead of init, so that a task change made while the settings load already reaches
    // this model.
    connect(m_commonSettings.data(), &OperationCommonSettingsModel::taskIdChanged, this,
            &OperationPaneModel::onTaskIdChanged);
    connect(m_mfgModel.data(), &MfgModel::isZigZagChanged, m_pathGenModel.data(), &PathGenerationModel::setIsAlternating);

    // The kind is set on the pages before loadOperation below reads an existing operation into
    // them.
    m_pathGenModel->setOperationType(kind);
    m_entryAndExit->setOperationType(kind);
    m_approachRetractModel->setOperationType(kind);
    m_commonSettings->init(m_operationId, m_editMode);
    // Called directly as well, so the task state is right even if init emitted no change.
    onTaskIdChanged(m_commonSettings->taskId());
    m_mfgModel->setOperationId(m_operationId, m_editMode);
    if (m_editMode) {
        m_pathGenModel->loadOperation(m_operationId);
        m_entryAndExit->loadOperation(m_operationId);
        m_approachRetractModel->loadOperation(m_operationId);
    }
    // Comes after the loading because the preset model captures the pages' present values as its
    // "Default" preset. Done earlier, "Default" would miss the edited operation's settings.
    OperationPanePresetModel::inst()->setPaneModels(m_commonSettings.data(), m_mfgModel.data(), m_pathGenModel.data(),
                                                    m_approachRetractModel.data(), m_entryAndExit.data());
    emit editModeChanged();
}

// Passes the task on to the approach and retract page. The pointer is checked because the signal
// can arrive while a closing pane is taking its pages down. Task id 0 means that no task is
// chosen.
void OperationPaneModel::onTaskIdChanged(uint taskId)
{
    if (m_approachRetractModel)
        m_approachRetractModel->setTaskId(taskId);
    m_hasTask = taskId != 0;
    emit hasTaskChanged();
}

OperationPaneModel::PoseLists OperationPaneModel::featurePoses(const Shapes& shapes,
                                                              const vtl::process::PathGenParams& pathGen)
{
    return vtl::process::FeatureTargetPoseGenerator::Generate(shapes, pathGen);
}

OperationPaneModel::PoseLists OperationPaneModel::curvePoses(const Shapes& shapes,
                                                            const vtl::process::PathGenParams& pathGen,
                                                            const vtl::process::EntryAndExitParams& entryExit,
                                                            const vtl::process::ApproachRetractParams& approachRetract,
                                                            bool zigZag)
{
    // Unlike the feature generator, this one also takes the entry/exit and approach/retract
    // settings and the zigzag choice, since they shape the poses themselves.
    return vtl::process::CurveMfgTargetPoseGenerator(pathGen, entryExit, approachRetract).project(shapes, zigZag);
}

bool OperationPaneModel::run(bool isModify)
{
    try {
        return generate(isModify);
    } catch (const std::exception& error) {
        ReportFailure(tr("The operation could not be generated: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
}

bool OperationPaneModel::generate(bool isModify)
{
    const WaitCursor cursor;
    // A page may have gone since the opening, which clears its guarded pointer; nothing is
    // generated from an incomplete set.
    if (!m_commonSettings || !m_mfgModel || !m_pathGenModel || !m_approachRetractModel || !m_entryAndExit)
        return false;
    Shapes shapes = m_mfgModel->createMfgShapes();
    if (shapes.empty()) {
        // A Generate that does nothing says so.
        if (const QString why = m_mfgModel->nothingGeneratedText(); !why.isEmpty())
            ReportFailure(why);
        return false;
    }
    std::unique_ptr<vtl::task::ProcessParams> params = m_mfgModel->createProcessParams();

    // Speed, zone, work object and tool are chosen on the common page, so they are filled into the
    // path page's parameters before either generator sees them.
    vtl::process::PathGenParams pathGen = m_pathGenModel->params();
    pathGen.speed = m_commonSettings->speedId();
    pathGen.zone = m_commonSettings->zoneId();
    pathGen.workobject = m_commonSettings->wobjId();
    pathGen.tooldata = m_commonSettings->tooldataId();
    const vtl::process::EntryAndExitParams entryExit = m_entryAndExit->params();
    const vtl::process::ApproachRetractParams approachRetract = m_approachRetractModel->params();

    const bool feature = m_mfgModel->getGenerateFeatureOperation();
    PoseLists poses = feature ? featurePoses(shapes, pathGen)
                              : curvePoses(shapes, pathGen, entryExit, approachRetract, m_mfgModel->getIsZigZag());

    const std::string name = m_commonSettings->opName().toStdString();
    const unsigned taskId = m_commonSettings->taskId();
    if (taskId == 0) {
        ReportFailure(tr("The operation needs a task."));
        return false;
    }
    // Poses are matched to shapes by position, so the two lists must be equally long. With 5
    // shapes and 3 pose lists the message counts 2 paths; the min keeps the unsigned subtraction
    // from wrapping if there were more lists than shapes.
    if (poses.size() != shapes.size()) {
        ReportFailure(tr("No targets could be generated for %n of the paths.", nullptr,
                         int(shapes.size() - std::min(poses.size(), shapes.size()))));
        return false;
    }

    // Both commands are built, and so checked, before anything is pushed.
    std::unique_ptr<DeleteOperationCommand> deletion;
    if (isModify)
        deletion = std::make_unique<DeleteOperationCommand>(m_operationId);
    // The shapes, parameters and poses are moved into the command, so the locals must not be used
    // after this.
    auto creation = std::make_unique<CreateCurveOperationCommand>(
        m_operationId, taskId, std::move(shapes), std::move(params), std::move(poses), pathGen, entryExit,
        approachRetract, name, m_commonSettings->parentId(), m_commonSettings->insertIndex(), feature);

    auto* commands = vtl::CommandManager::inst();
    bool deleted = false;
    try {
        // Groups both pushes into one undo step. It is scoped to the try block, so on an exception
        // it is destroyed, and the group closed, before the handler calls undo.
        const MacroScope macro;
        if (deletion) {
            // release() gives up the pointer as the command is handed to the manager; from here on
            // the unique_ptr no longer deletes it.
            commands->pushInternal(deletion.release());
            deleted = true;
        }
        commands->pushInternal(creation.release());
    } catch (...) {
        // The step holds the deletion alone: take it back, so a failed
        // regeneration never loses the operation.
        if (deleted)
            commands->undo();
        // Passed on to run, which reports it and returns false.
        throw;
    }
    return true;
}

}  // namespace plugin::process

#include "moc_OperationPaneModel.cpp"
