/*
 * Keeps a candidate parent id for one operation and turns it into a move command on request. init
 * reads the operation's task and present parent, which become the filter for candidates and the
 * baseline that enable compares with. While input is checked, tree selections pass through
 * onSelectionChanged to choose, and whatever it accepts ends in setChosenParent, which writes the
 * choice and notifies the page. An id of 0 stands for no parent.
 */
#include "plugins/process/model/EditOperationParentModel.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/MoveCommands.h"

#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "task/Operation.h"

#include <stdexcept>

namespace plugin::process {

EditOperationParentModel::EditOperationParentModel(QObject* parent) : EditOperationParentModel(true, parent) {}

EditOperationParentModel::EditOperationParentModel(bool followPaneOpened, QObject* parent) : QObject(parent)
{
    // Without this exit an embedded chooser would take the arguments of the next pane opened for
    // its own operation id.
    if (!followPaneOpened)
        return;
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &EditOperationParentModel::onOpenPane,
                Qt::SingleShotConnection);
}

EditOperationParentModel::~EditOperationParentModel() = default;

QString EditOperationParentModel::parentOperationName() const
{
    // The chosen object may have left the document since it was picked, so its presence is tested
    // before its name is read.
    if (chosenParentId == 0 || !sdf::Contains<sdf::SdfObject>(chosenParentId))
        return tr("no parent");
    return QString::fromStdString(sdf::Get<sdf::SdfObject>(chosenParentId)->getName());
}

void EditOperationParentModel::apply()
{
    if (!enable())
        return;
    vtl::gui::Guarded("EditOperationParentModel", "moving the operation", [&] {
        vtl::CommandManager::inst()->pushInternal(new MoveOperationCommand(operationId, chosenParentId));
    });
}

void EditOperationParentModel::init(uint opId)
{
    operationId = opId;
    const auto* operation = Lookup<vtl::task::Operation>(opId, "operation");
    taskId = operation->taskId();
    openingParentId = operation->parentId();
    // Comes after the baseline is stored, so that listeners to enableChanged already read false
    // here.
    setChosenParent(openingParentId);
}

void EditOperationParentModel::clearParent()
{
    setChosenParent(0);
}

void EditOperationParentModel::setInputChecked(bool checked)
{
    // Dropping the old connection first keeps a repeated check from connecting twice and handling
    // each selection change twice.
    disconnect(selectionConnection);
    selectionConnection = {};
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (checked && selection)
        selectionConnection = connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                                      &EditOperationParentModel::onSelectionChanged);
}

void EditOperationParentModel::setTaskId(uint id)
{
    if (id == taskId)
        return;
    taskId = id;
    clearParent();
}

void EditOperationParentModel::onOpenPane(QVariantList args)
{
    vtl::gui::Guarded("EditOperationParentModel", "opening the pane", [&] {
        if (args.size() != 1)
            throw std::logic_error("the parent pane opens on one operation id");
        init(args.at(0).toUInt());
    });
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Edit Operation Parent"));
}

void EditOperationParentModel::onSelectionChanged()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (selection && selection->hasSingleSelection())
        choose(selection->getSelectedId());
}

void EditOperationParentModel::choose(uint id)
{
    if (id == 0 || id == operationId || !sdf::Contains<sdf::SdfObject>(id))
        return;
    const auto* object = sdf::Get<sdf::SdfObject>(id);
    if (!object->isType(sdf::ObjectType::CompoundOperation))
        return;
    const auto* operation = dynamic_cast<const vtl::task::Operation*>(object);
    // The descendant test keeps the tree free of loops: if operation 5 contains compound 8, then 8
    // cannot become the parent of 5.
    if (!operation || operation->taskId() != taskId || object->isDescendantOf(operationId))
        return;
    setChosenParent(id);
}

void EditOperationParentModel::setChosenParent(uint id)
{
    chosenParentId = id;
    emit parentNameChanged();
    emit enableChanged();
}

}  // namespace plugin::process

#include "moc_EditOperationParentModel.cpp"
