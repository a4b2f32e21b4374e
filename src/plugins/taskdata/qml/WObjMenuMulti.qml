import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "wobjMenuMulti"
    function deleteFunc() { helpers.deleteSelected(stationDataModel.isWobjdataInUse, helpers.wobjInUse) }
    Action {
        text: qsTranslate("TaskDataMenus", "Translate")
        enabled: !treeSelectionModel.hasWObj0()
        onTriggered: helpers.openPane("qrc:/home/TranslateObjectsPane.qml", [])
    }
    DeleteMenuItem {
        objectType: TreeModel.ItemType.WObjData
        enabled: !treeSelectionModel.hasWObj0() && !helpers.paneOpen
    }
}
