import QtQuick
import QtQuick.Layouts
import vantrel

// Chooses the robot task a pane's work belongs to: the station's tasks in a
// list kept equal to `parentModel.taskId` in both directions. The parent's
// id is the state; the list only shows it.
FoldLayout {
    id: taskSelection

    // Any object with a readable and writable `taskId` (0: no task chosen).
    property var parentModel: null

    readonly property int parentTaskId: parentModel && parentModel.taskId !== undefined ? parentModel.taskId : 0

    anchors.top: parent ? parent.top : undefined
    title: qsTr("Task")

    // The row is looked up by id on every change of the id or of the rows:
    // a row number kept across an insertion or removal would show a
    // neighbouring task. A task id no row holds shows no row.
    function showParentTask() {
        if (taskList.count === 0) {
            taskList.currentIndex = -1
            return
        }
        if (parentTaskId === 0) {
            taskList.currentIndex = 0
            fillEmptyTaskId()
            return
        }
        taskList.currentIndex = taskList.indexOfValue(parentTaskId)
    }

    // A pane opened for a new item gets the first task.
    function fillEmptyTaskId() {
        if (!parentModel || parentTaskId !== 0 || taskList.count === 0)
            return
        parentModel.taskId = taskList.valueAt(0)
    }

    onParentTaskIdChanged: showParentTask()
    onParentModelChanged: showParentTask()
    Component.onCompleted: showParentTask()

    TaskListModel {
        id: tasks
        // The list box takes the new rows in first.
        onRowsInserted: Qt.callLater(taskSelection.showParentTask)
        onRowsRemoved: Qt.callLater(taskSelection.showParentTask)
        onModelReset: Qt.callLater(taskSelection.showParentTask)
    }

    EditPaneText {
        objectName: "taskCaption"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        text: qsTr("Task")
    }

    ListBox {
        id: taskList
        objectName: "taskList"
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        model: tasks
        textRole: "display"
        valueRole: "id"

        // Only the user's pick is written back.
        onActivated: index => {
            const id = valueAt(index)
            if (taskSelection.parentModel && id !== undefined && taskSelection.parentModel.taskId !== id)
                taskSelection.parentModel.taskId = id
        }
    }
}
