import QtQuick
import QtQuick.Controls
import vantrel

// The context menus of the task-data tree's rows. `row` is the delegate that
// was right-clicked; its model roles name the object.
QtObject {
    id: menus

    property var row: null

    readonly property bool simulationFinished: typeof simulationControlModel === "undefined"
                                               || simulationControlModel.finished
    readonly property bool paneOpen: actionDialog !== null && actionDialog.visible

    function openPane(url, args, properties) {
        if (properties === undefined)
            actionDialog.openPane(url, args)
        else
            actionDialog.openPane(url, args, properties)
    }
    function invoke(name, args) { vtl.invokeAction(name, args === undefined ? [] : args) }

    // Deletes the selected data items unless one of them is in use: then
    // nothing goes and the message shows once.
    function deleteSelected(inUse, message) {
        const ids = treeSelectionModel.getSelectedIds()
        for (let i = 0; i < ids.length; ++i) {
            if (inUse(ids[i])) {
                vtl.showMessage(message)
                return
            }
        }
        invoke("vtl.deleteSelection")
    }
    function deleteOne(id, inUse, message) {
        if (inUse(id)) {
            vtl.showMessage(message)
            return
        }
        vtl.deleteObject(id)
    }

    readonly property string wobjInUse: qsTr("Cannot delete workobject that is in use.")
    readonly property string toolInUse: qsTr("Cannot delete tooldata that is in use.")
    readonly property string speedInUse: qsTr("Cannot delete speeddata that is in use.")

    // Each menu keeps its id where it is made: automation clients find the
    // open menu by it.
    property Component wobjMenu: Component { WObjMenu { helpers: menus } }
    property Component wobjMenuMulti: Component { WObjMenuMulti { helpers: menus } }
    property Component toolDataMenu: Component { ToolDataMenu { id: toolDataMenu; helpers: menus } }
    property Component toolDataMenuMulti: Component { ToolDataMenuMulti { helpers: menus } }
    property Component speeddataMenu: Component { SpeeddataMenu { id: speeddataMenu; helpers: menus } }
    property Component speeddataMenuMulti: Component { SpeeddataMenuMulti { helpers: menus } }
    property Component wobjGroupMenu: Component { WObjGroupMenu { helpers: menus } }
    property Component toolDataGroupMenu: Component { ToolDataGroupMenu { helpers: menus } }
    property Component speedDataGroupMenu: Component { SpeedDataGroupMenu { helpers: menus } }
    property Component multiSelectMenu: Component { MultiSelectMenu {} }

    property Component instructionMenu: Component { InstructionMenu { id: instructionMenu; helpers: menus } }
    property Component instructionMenuMulti: Component { InstructionMenuMulti { helpers: menus } }
    property Component operationMenu: Component { OperationMenu { id: operationMenu; helpers: menus } }
}
