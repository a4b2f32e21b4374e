import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "speeddataMenuMulti"
    function deleteFunc() { helpers.deleteSelected(stationDataModel.isSpeeddataInUse, helpers.speedInUse) }
    DeleteMenuItem {
        objectType: TreeModel.ItemType.SpeedData
        enabled: !helpers.paneOpen
    }
}
