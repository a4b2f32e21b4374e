import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "wobjGroupMenu"
    Action {
        text: qsTranslate("TaskDataMenus", "Create Workobject")
        onTriggered: helpers.openPane("qrc:/taskdata/CreateWorkObjectPane.qml",
                                      [row.model.taskid, TreeModel.ItemType.WObjGroup])
    }
}
