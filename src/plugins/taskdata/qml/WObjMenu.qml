import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "wobjMenu"
    readonly property int itemId: row.model.id
    readonly property bool builtIn: row.model.display === "wobj0" || row.model.display === "wobj0_of"
    function deleteFunc() { helpers.deleteOne(itemId, stationDataModel.isWobjdataInUse, helpers.wobjInUse) }
    Action {
        text: qsTranslate("TaskDataMenus", "Modify Workobject")
        enabled: !builtIn
        onTriggered: helpers.openPane("qrc:/taskdata/CreateWorkObjectPane.qml",
                                      [itemId, TreeModel.ItemType.WObjData])
    }
    PoseMenu { enabled: !builtIn }
    RenameMenuItem { enabled: !builtIn; delegateItem: row }
    FocusMenuItem {}
    DeleteMenuItem {
        objectId: itemId
        objectType: TreeModel.ItemType.WObjData
        enabled: !builtIn && !helpers.paneOpen
    }
}
