import QtQuick
import QtQuick.Controls
import vantrel

// Decides whether an object of the station can be deleted and deletes it the
// way its kind requires.
Action {
    id: deleteAction

    property int objectId: 0
    property var objectType
    property var menu: null
    // The objects of a multiple selection, which the tree's Delete key hands
    // over with no object id: robots and action instructions go by their ids,
    // so these are the ones deleted.
    property var objectIds: []

    enabled: !actionDialog.visible && deleteObjectActionModel.canDelete(objectId, objectType)

    function closeMenu() {
        if (menu)
            menu.close()
    }

    // The ids acted on: the one given, else the handed-over selection.
    function targetIds() {
        return objectId === 0 && objectIds && objectIds.length > 0 ? Array.from(objectIds) : [objectId]
    }

    function deleteManipulator() {
        closeMenu()
        // Every robot passes the checks before the question: a refusal deletes none.
        const ids = targetIds()
        for (const id of ids) {
            if (!deleteObjectActionModel.checkGeneralDeletion(id, objectType))
                return
        }
        const box = vtl.messageBox(qsTr("Do you want to delete maniplator and its task data completely?"))
        box.setButtons(DialogButtonBox.Yes | DialogButtonBox.No)
        // The ids asked about are the ones deleted, whatever the entry holds by the answer.
        box.onYes(function() {
            for (const id of ids)
                vtl.invokeAction("deleteManipulator", [id])
        })
        box.show(true)
    }

    function deleteLayoutObject() {
        closeMenu()
        deleteObjectActionModel.checkAndDeleteObject()
    }

    function deleteActionInstruction() {
        for (const id of targetIds())
            vtl.invokeAction("vtl.deleteActionInstruction", [id])
    }

    function deleteByMenu() {
        if (menu && typeof menu.deleteFunc === "function")
            menu.deleteFunc()
    }

    // What each kind of object is deleted by.
    readonly property var dispatch: ({
        [TreeModel.ItemType.Manipulator]: deleteManipulator,
        [TreeModel.ItemType.Assembly]: deleteLayoutObject,
        [TreeModel.ItemType.Part]: deleteLayoutObject,
        [TreeModel.ItemType.Body]: deleteLayoutObject,
        [TreeModel.ItemType.PointCloud]: deleteLayoutObject,
        [TreeModel.ItemType.Tool]: deleteLayoutObject,
        [TreeModel.ItemType.SmartComponent]: deleteLayoutObject,
        [TreeModel.ItemType.Device]: function() { deleteObjectActionModel.deleteDevice() },
        [TreeModel.ItemType.MoveL]: function() { deleteObjectActionModel.deleteInstruction(objectId) },
        [TreeModel.ItemType.MoveJ]: function() { deleteObjectActionModel.deleteInstruction(objectId) },
        [TreeModel.ItemType.MoveC]: function() { deleteObjectActionModel.deleteInstruction(objectId) },
        [TreeModel.ItemType.MoveAbsJ]: function() { deleteObjectActionModel.deleteInstruction(objectId) },
        [TreeModel.ItemType.ActionInst]: deleteActionInstruction,
        [TreeModel.ItemType.ToolData]: deleteByMenu,
        [TreeModel.ItemType.WObjData]: deleteByMenu,
        [TreeModel.ItemType.SpeedData]: deleteByMenu,
        [TreeModel.ItemType.Frame]: function() { deleteObjectActionModel.deleteObject(objectId) },
        [TreeModel.ItemType.Path]: function() { deleteObjectActionModel.deleteObject(objectId) },
        [TreeModel.ItemType.ViewPoint]: function() { deleteObjectActionModel.deleteObject(objectId) }
    })

    onTriggered: {
        const handler = dispatch[objectType]
        if (handler)
            handler()
        else
            console.warn("unhandled item type: " + objectType)
    }
}
