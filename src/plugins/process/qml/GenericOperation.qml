import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Creates a generic operation with an empty path in a chosen task, under
// the process or compound operation picked in the object tree.
Rectangle {
    id: pane
    objectName: "genericOperationPane"

    property alias paneModel: genericModel

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    GenericOperationModel { id: genericModel }

    function checkName() {
        operationName.errorType = nameManager.isTaskDataNameValidAndInUse(operationName.text,
                                                                      taskBox.currentValue !== undefined ? taskBox.currentValue : 0)
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Create in Task")
        }
        ListBox {
            id: taskBox
            objectName: "taskBox"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            model: TaskListModel {}
            textRole: "display"
            valueRole: "id"
            onCurrentValueChanged: {
                if (currentValue !== undefined && currentValue !== "")
                    genericModel.taskId = currentValue
                pane.checkName()
            }
            Component.onCompleted: if (count > 0 && currentIndex < 0) currentIndex = 0
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Parent Operation")
        }
        SelectionInput {
            objectName: "parentOperation"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            text: genericModel.parentOperationName
            checked: true
            clearBtnVisible: false
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Operation Name")
        }
        TTextInput {
            id: operationName
            objectName: "operationName"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            text: genericModel.opName
            onTextChanged: pane.checkName()
        }
        PushButton {
            // Not "createButton": the new-station dialog's button is found by that id.
            id: genericOperationCreateButton
            objectName: "createButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: qsTr("Create")
            enabled: operationName.errorType === NameManager.None
            onClicked: {
                genericModel.createGenericOperation(operationName.text)
                actionDialog.close()
            }
        }
    }
}
