import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    id: speeddataMenu
    objectName: "speeddataMenu"
    readonly property int itemId: row.model.id
    function deleteFunc() { helpers.deleteOne(itemId, stationDataModel.isSpeeddataInUse, helpers.speedInUse) }
    Action {
        text: qsTranslate("TaskDataMenus", "Modify Speeddata")
        onTriggered: helpers.openPane("qrc:/home/CreateSpeeddataPane.qml", [row.model.taskid, itemId])
    }
    RenameMenuItem { delegateItem: row }
    DeleteMenuItem {
        objectId: itemId
        objectType: TreeModel.ItemType.SpeedData
        enabled: !helpers.paneOpen
    }
}
