import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0
import plugin.taskdata

// The "Common Settings" page: the operation's name, parent and task and the
// speed, zone, work object and tool data its moves use. Choosers write only
// a value the model does not hold yet; the model checks it against the task.
Rectangle {
    id: pane
    objectName: "operationCommonSettings"

    property alias paneModel: common

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: ui.paneBgColor

    OperationCommonSettingsModel { id: common }

    function checkName() {
        if (common.editMode && nameInput.displayText === common.oldName && common.taskId === common.oldTaskId) {
            nameInput.errorType = NameManager.None
            return
        }
        nameInput.errorType = nameManager.isTaskDataNameValidAndInUse(nameInput.displayText, common.taskId)
    }

    Connections {
        target: common
        function onTaskIdChanged() { pane.checkName() }
    }

    onVisibleChanged: if (!visible) parentInput.checked = false

    // A list box over a task's data model keeping `key` of the model.
    component DataRow: ColumnLayout {
        id: row
        property alias text: label.text
        property string key: ""
        property alias model: list.model
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        spacing: 0
        function showId() {
            const at = list.indexOfValue(common[row.key])
            list.currentIndex = at >= 0 ? at : (list.count > 0 ? 0 : -1)
        }
        EditPaneText { id: label }
        ListBox {
            id: list
            objectName: row.key
            Layout.fillWidth: true
            textRole: "display"
            valueRole: "id"
            onCountChanged: row.showId()
            onCurrentValueChanged: {
                if (currentValue !== undefined && currentValue !== null && currentValue !== common[row.key])
                    common[row.key] = currentValue
            }
        }
        Connections {
            target: common
            function onWobjIdChanged() { row.showId() }
            function onTooldataIdChanged() { row.showId() }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Operation Name")
        }
        TTextInput {
            id: nameInput
            objectName: "operationName"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            text: common.opName
            onTextChanged: {
                pane.checkName()
                if (text !== common.opName)
                    common.opName = text
            }
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Parent Operation")
        }
        SelectionInput {
            id: parentInput
            objectName: "parentOperation"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            text: common.parentEditModel ? common.parentEditModel.parentOperationName : ""
            checked: false
            clearBtnVisible: true
            onCheckedChanged: if (common.parentEditModel) common.parentEditModel.setInputChecked(checked)
            onClearBtnClicked: if (common.parentEditModel) common.parentEditModel.clearParent()
        }
        // The chooser anchors itself to its parent's top: it gets a parent
        // of its own outside the layout's placing.
        Item {
            Layout.fillWidth: true
            implicitHeight: taskChooser.implicitHeight
            TaskSelection {
                id: taskChooser
                width: parent.width
                parentModel: common
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            enabled: common.taskId !== 0
            spacing: ui.paneUnderControlMargin

            EditPaneText {
                Layout.leftMargin: ui.paneLeftMargin
                text: qsTr("Motion Parameters")
            }
            RowLayout {
                Layout.leftMargin: ui.paneLeftMargin
                Layout.rightMargin: ui.paneRightMargin
                SpeeddataItem {
                    objectName: "speedId"
                    Layout.preferredWidth: 150
                    title: qsTr("Speed")
                    taskId: common.taskId
                    speedId: common.speedId
                    onCurrentValueChanged: {
                        if (currentValue !== undefined && currentValue !== null && currentValue !== common.speedId)
                            common.speedId = currentValue
                    }
                }
                ZonedataItem {
                    objectName: "zoneId"
                    Layout.preferredWidth: 150
                    taskId: common.taskId
                    zoneId: common.zoneId
                    onCurrentValueChanged: {
                        if (currentValue !== undefined && currentValue !== null && currentValue !== common.zoneId)
                            common.zoneId = currentValue
                    }
                }
            }
            DataRow {
                text: qsTr("WorkObject")
                key: "wobjId"
                model: WobjsModel { taskId: common.taskId }
            }
            DataRow {
                text: qsTr("Tooldata")
                key: "tooldataId"
                model: TooldataListModel { taskId: common.taskId }
            }
        }
    }
}
