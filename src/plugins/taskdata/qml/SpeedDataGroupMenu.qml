import QtQuick
import QtQuick.Controls
import vantrel

// A context menu of the task-data tree (TaskDataMenus.qml holds the
// helpers and the right-clicked row).
TMenu {
    required property QtObject helpers
    readonly property var row: helpers.row
    objectName: "speedDataGroupMenu"
    Action {
        text: qsTranslate("TaskDataMenus", "Create Speeddata")
        onTriggered: helpers.openPane("qrc:/home/CreateSpeeddataPane.qml", [row.model.taskid])
    }
}
