import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "toolDataMenuMulti"
    function deleteFunc() { helpers.deleteSelected(stationDataModel.isTooldataInUse, helpers.toolInUse) }
    Action {
        text: qsTranslate("TaskDataMenus", "Translate")
        enabled: !treeSelectionModel.hasToolData0()
        onTriggered: helpers.openPane("qrc:/home/TranslateObjectsPane.qml", [])
    }
    DeleteMenuItem {
        objectType: TreeModel.ItemType.ToolData
        enabled: !treeSelectionModel.hasToolData0() && !helpers.paneOpen
    }
}
