import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    id: toolDataMenu
    objectName: "toolDataMenu"
    readonly property int itemId: row.model.id
    readonly property bool builtIn: row.model.display === "tool0"
    function deleteFunc() { helpers.deleteOne(itemId, stationDataModel.isTooldataInUse, helpers.toolInUse) }
    Action {
        text: qsTranslate("TaskDataMenus", "Modify Tooldata")
        enabled: !builtIn
        onTriggered: helpers.openPane("qrc:/home/CreateTooldataPane.qml", [row.model.taskid, itemId])
    }
    PoseMenu { enabled: !builtIn }
    RenameMenuItem { enabled: !builtIn; delegateItem: row }
    FocusMenuItem {}
    DeleteMenuItem {
        objectId: itemId
        objectType: TreeModel.ItemType.ToolData
        enabled: !builtIn && !helpers.paneOpen
    }
}
