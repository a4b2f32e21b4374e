/*
 * Checks whether selected objects may be deleted, then passes the deletion on.
 * checkAndDeleteObject and deleteDevice each hand their check to deleteChecked, which applies it
 * to the tree selection and ends in deleteOne for a single row or in a named action for several.
 * deleteInstruction and deleteObject make the same split but run no check of their own. Each
 * instance holds its own set of rule functions, whereas the installed delete commands are shared
 * by all instances and have to be set before deleteOne can delete anything.
 */
#include "qmlgui/model/DeleteObjectActionModel.h"

#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "layout/AttachmentManager.h"
#include "motion/Manager.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"

#include <QCoreApplication>

using vtl::gui::TreeItemType;

namespace {

constexpr const char* Who = "Deleting objects";

// Created empty on first use, so a command can be installed before any model exists. Callers test
// it before the call, since calling an empty std::function throws.
DeleteObjectActionModel::DeleteCommand& deleteCommand()
{
    static DeleteObjectActionModel::DeleteCommand command;
    return command;
}

DeleteObjectActionModel::HasDeleteCommand& hasCommand()
{
    static DeleteObjectActionModel::HasDeleteCommand has;
    return has;
}

vtl::gui::LayoutModel* layoutModel()
{
    return vtl::gui::LayoutModel::Get();
}

// Each lambda fetches its manager or model when it is asked, not when the rules are built, so a
// model can be constructed before the layout model exists. Until then the three layout questions
// answer false.
DeleteObjectActionModel::Rules stationRules()
{
    DeleteObjectActionModel::Rules rules;
    rules.hasAnchoredFrame = [](unsigned id, TreeItemType type) {
        return layoutModel() && layoutModel()->hasAnchoredFrame(id, type);
    };
    rules.hasAnchoredWobj = [](unsigned id, TreeItemType type) {
        return layoutModel() && layoutModel()->hasAnchoredWobj(id, type);
    };
    rules.isAnyParentConnectedToLibrary = [](unsigned id) {
        return layoutModel() && layoutModel()->isAnyParentConnectedToLibrary(id);
    };
    rules.isInAttachment = [](unsigned id) { return vtl::layout::AttachmentManager::inst()->isTransInAttachment(id); };
    rules.controllers = [] {
        std::vector<unsigned> ids;
        for (const auto& entry : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Controller))
            ids.push_back(entry.first);
        return ids;
    };
    rules.isDeviceInUse = [](unsigned controllerId, unsigned deviceId) {
        return vtl::motion::IsDeviceInUse(controllerId, deviceId);
    };
    rules.objectKind = [](unsigned id) -> std::optional<int> {
        const sdf::SdfObject* object = vtl::gui::LookupObject(id);
        // An empty optional keeps an unregistered id apart from every kind value.
        if (!object)
            return std::nullopt;
        return static_cast<int>(object->getType());
    };
    return rules;
}

// An empty std::function tests false and leaves the present rule in place, so the checks can call
// each rule without testing it first.
template <typename F>
void keepOwn(F& rule, F replacement)
{
    if (replacement)
        rule = std::move(replacement);
}

} // namespace

DeleteObjectActionModel::DeleteObjectActionModel(QObject* parent) : QObject(parent), rules(stationRules()) {}

DeleteObjectActionModel::~DeleteObjectActionModel() = default;

// Both functions are replaced together. Passing only a command empties the second one, and
// hasDeleteCommand then answers false for every kind although deleteOne still works.
void DeleteObjectActionModel::SetDeleteCommand(DeleteCommand command, HasDeleteCommand has)
{
    deleteCommand() = std::move(command);
    hasCommand() = std::move(has);
}

bool DeleteObjectActionModel::hasDeleteCommand(unsigned int objectId) const
{
    return vtl::gui::Guarded(Who, "checking the delete command", false, [&] {
        const std::optional<int> kind = rules.objectKind(objectId);
        // The order matters: the kind is dereferenced and the function called only after both are
        // known to be there.
        return kind && hasCommand() && hasCommand()(*kind);
    });
}

void DeleteObjectActionModel::setRules(Rules replacement)
{
    // Starting again from the station's rules drops earlier replacements: after one call that
    // replaces isInAttachment and a second that replaces only controllers, isInAttachment is the
    // station's again.
    rules = stationRules();
    keepOwn(rules.hasAnchoredFrame, std::move(replacement.hasAnchoredFrame));
    keepOwn(rules.hasAnchoredWobj, std::move(replacement.hasAnchoredWobj));
    keepOwn(rules.isAnyParentConnectedToLibrary, std::move(replacement.isAnyParentConnectedToLibrary));
    keepOwn(rules.isInAttachment, std::move(replacement.isInAttachment));
    keepOwn(rules.controllers, std::move(replacement.controllers));
    keepOwn(rules.isDeviceInUse, std::move(replacement.isDeviceInUse));
    keepOwn(rules.objectKind, std::move(replacement.objectKind));
}

// Always returns false, so a check can show its message and fail in one return statement. The
// message arrives as source text marked with QT_TR_NOOP and is translated here; the context string
// has to match the class name under which the texts are collected.
bool DeleteObjectActionModel::refuse(const char* message)
{
    vtl::broker::SignalBroker::messageBox(
        QCoreApplication::translate("DeleteObjectActionModel", message).toStdString());
    return false;
}

// Shows no message and asks only the library rule, so true is no promise that the deletion goes
// through: an object with an anchored frame passes here and is refused by checkGeneralDeletion.
bool DeleteObjectActionModel::canDelete(unsigned int objectId, TreeItemType objectType) const
{
    return vtl::gui::Guarded(Who, "checking the menu entry", false, [&] {
        if (objectType == TreeItemType::Link)
            return false;
        return !rules.isAnyParentConnectedToLibrary(objectId);
    });
}

bool DeleteObjectActionModel::checkGeneralDeletion(unsigned int objectId, TreeItemType objectType)
{
    return vtl::gui::Guarded(Who, "checking the rules", false, [&] {
        // The first rule that fails returns, so the user gets one message even when several rules
        // forbid the deletion.
        if (rules.hasAnchoredFrame(objectId, objectType))
            return refuse(QT_TR_NOOP("It is not allowed to delete an object with anchored Frame."));
        if (rules.hasAnchoredWobj(objectId, objectType))
            return refuse(QT_TR_NOOP("It is not allowed to delete an object with anchored Wobjdata."));
        if (rules.isAnyParentConnectedToLibrary(objectId))
            return refuse(QT_TR_NOOP("It is not allowed to delete an object if any of its parent objects\n"
                                     " are connected to a library."));
        if (rules.isInAttachment(objectId))
            return refuse(QT_TR_NOOP("It is not allowed to delete an object with attachments."));
        return true;
    });
}

bool DeleteObjectActionModel::checkDeviceDeletion(unsigned int id, TreeItemType type)
{
    // A general refusal has already shown its message, so the controllers are not asked and no
    // second box appears.
    if (!checkGeneralDeletion(id, type))
        return false;
    return vtl::gui::Guarded(Who, "checking the controllers", false, [&] {
        for (const unsigned controllerId : rules.controllers()) {
            if (rules.isDeviceInUse(controllerId, id))
                return refuse(QT_TR_NOOP("It is not allowed to delete a device that is in use by a controller."));
        }
        return true;
    });
}

void DeleteObjectActionModel::deleteOne(unsigned objectId) const
{
    vtl::gui::Guarded(Who, "deleting an object", [&] {
        // The command is chosen by kind, so the kind is looked up at the moment of deletion; an
        // object that has left the registry by then is only logged.
        const std::optional<int> kind = rules.objectKind(objectId);
        if (!kind) {
            vtl::AppLogger::inst().warn("Delete: the object " + std::to_string(objectId) + " is not registered");
            return;
        }
        if (deleteCommand())
            deleteCommand()(*kind, objectId);
        else
            vtl::AppLogger::inst().error("Delete: no delete command is installed");
    });
}

// Several rows go all or nothing. If the second of three is refused, its message is shown, the
// third is not checked and nothing is deleted.
void DeleteObjectActionModel::deleteChecked(bool (DeleteObjectActionModel::*check)(unsigned int, TreeItemType))
{
    const vtl::gui::TreeSelectionModel* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection)
        return;
    const std::vector<unsigned> ids = selection->getSelectedIds();
    const std::vector<TreeItemType> types = selection->getSelectedTypes();
    if (ids.size() == 1 && types.size() == 1) {
        if ((this->*check)(ids.front(), types.front()))
            deleteOne(ids.front());
        // Returns after a refusal as well, so a refused single row cannot fall through to the
        // named action.
        return;
    }
    for (std::size_t i = 0; i < ids.size() && i < types.size(); ++i) {
        if (!(this->*check)(ids[i], types[i]))
            return;
    }
    vtl::gui::TreeSelectionModel::InvokeAction(QStringLiteral("deleteSelection"), {});
}

void DeleteObjectActionModel::checkAndDeleteObject()
{
    deleteChecked(&DeleteObjectActionModel::checkGeneralDeletion);
}

void DeleteObjectActionModel::deleteDevice()
{
    deleteChecked(&DeleteObjectActionModel::checkDeviceDeletion);
}

// The id counts only when exactly one row is selected, and it is the id passed in that is deleted,
// not one read from the selection. With several rows, or without a selection model, it is ignored
// and the named action runs instead.
void DeleteObjectActionModel::deleteSingleOrNamed(unsigned objectId, const char* action) const
{
    const vtl::gui::TreeSelectionModel* selection = vtl::gui::TreeSelectionModel::Get();
    if (selection && selection->hasSingleSelection())
        deleteOne(objectId);
    else
        vtl::gui::TreeSelectionModel::InvokeAction(QString::fromLatin1(action), {});
}

void DeleteObjectActionModel::deleteInstruction(unsigned int objectId) const
{
    deleteSingleOrNamed(objectId, "deleteInstructions");
}

void DeleteObjectActionModel::deleteObject(unsigned int objectId) const
{
    deleteSingleOrNamed(objectId, "deleteSelection");
}

#include "moc_DeleteObjectActionModel.cpp"
