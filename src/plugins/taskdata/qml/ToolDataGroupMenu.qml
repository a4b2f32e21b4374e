import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "toolDataGroupMenu"
    Action {
        text: qsTranslate("TaskDataMenus", "Create Tooldata")
        onTriggered: helpers.openPane("qrc:/home/CreateTooldataPane.qml", [row.model.taskid])
    }
}
