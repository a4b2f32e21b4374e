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

    enabled: !actionDialog.visible && deleteObjectActionModel.canDelete(objectId, objectType)

    function closeMenu() {
        if (menu)
            menu.close()
    }

    function deleteManipulator() {
        closeMenu()
        if (!deleteObjectActionModel.checkGeneralDeletion(objectId, objectType))
            return
        const box = vtl.messageBox(qsTr("Do you want to delete maniplator and its task data completely?"))
        box.setButtons(DialogButtonBox.Yes | DialogButtonBox.No)
        // The id asked about is the one deleted, whatever the entry holds by the answer.
        const id = objectId
        box.onYes(function() { vtl.invokeAction("deleteManipulator", [id]) })
        box.show(true)
    }

    function deleteLayoutObject() {
        closeMenu()
        deleteObjectActionModel.checkAndDeleteObject()
    }

    function deleteActionInstruction() {
        vtl.invokeAction("vtl.deleteActionInstruction", [objectId])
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
