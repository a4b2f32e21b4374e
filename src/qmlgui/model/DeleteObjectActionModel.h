#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

// Decides whether the objects the user wants to delete from the trees may go,
// tells the user why not, and hands the deletion to the plug-ins' commands:
// one selected row to the delete command of its object's kind, several to the
// named actions "vtl.deleteSelection" or "vtl.deleteInstructions".
class DeleteObjectActionModel : public QObject
{
    Q_OBJECT
public:
    // The station questions the rules ask; tests replace them.
    struct Rules
    {
        std::function<bool(unsigned id, vtl::gui::TreeItemType type)> hasAnchoredFrame;
        std::function<bool(unsigned id, vtl::gui::TreeItemType type)> hasAnchoredWobj;
        std::function<bool(unsigned id)> isAnyParentConnectedToLibrary;
        std::function<bool(unsigned id)> isInAttachment;
        // The registered controllers, in the registry's order.
        std::function<std::vector<unsigned>()> controllers;
        std::function<bool(unsigned controllerId, unsigned deviceId)> isDeviceInUse;
        // The station object kind (its sdf::ObjectType as int) of an object,
        // or nothing for an id that is not registered.
        std::function<std::optional<int>(unsigned id)> objectKind;
    };
    // Runs the plug-ins' delete command for an object kind.
    using DeleteCommand = std::function<void(int objectType, unsigned objectId)>;
    // Whether the plug-ins have a delete command for an object kind.
    using HasDeleteCommand = std::function<bool(int objectType)>;

    explicit DeleteObjectActionModel(QObject* parent = nullptr);
    ~DeleteObjectActionModel() override;

    // The application installs its action manager's delete commands here;
    // without them a single-row deletion is logged and dropped.
    static void SetDeleteCommand(DeleteCommand command, HasDeleteCommand has = {});
    // Null members keep the station's own answers.
    void setRules(Rules rules);

    Q_INVOKABLE bool canDelete(unsigned int objectId, vtl::gui::TreeItemType objectType) const;
    Q_INVOKABLE bool checkGeneralDeletion(unsigned int objectId, vtl::gui::TreeItemType objectType);
    Q_INVOKABLE void checkAndDeleteObject();
    Q_INVOKABLE bool checkDeviceDeletion(unsigned int id, vtl::gui::TreeItemType type);
    Q_INVOKABLE void deleteInstruction(unsigned int objectId) const;
    Q_INVOKABLE void deleteObject(unsigned int objectId) const;
    Q_INVOKABLE void deleteDevice();
    // Whether the object's kind has a delete command, so that a "Delete"
    // entry for it can do what it says. Last, after the seven the panes use.
    Q_INVOKABLE bool hasDeleteCommand(unsigned int objectId) const;

private:
    void deleteChecked(bool (DeleteObjectActionModel::*check)(unsigned int, vtl::gui::TreeItemType));
    void deleteOne(unsigned objectId) const;
    void deleteSingleOrNamed(unsigned objectId, const char* action) const;
    bool refuse(const char* message);

    Rules rules;
};
