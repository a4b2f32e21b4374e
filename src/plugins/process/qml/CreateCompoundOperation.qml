import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Creates a compound operation at the top level of a chosen task.
Rectangle {
    id: pane
    objectName: "createCompoundOperationPane"

    property alias paneModel: compoundModel
    readonly property int taskId: compoundModel.taskId

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    CreateCompoundOperationModel { id: compoundModel }

    onTaskIdChanged: compoundModel.updateOpName()

    function checkName() {
        nameInput.errorType = nameManager.isTaskDataNameValidAndInUse(nameInput.text, compoundModel.taskId)
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        // The chooser anchors itself to its parent's top: it gets a parent
        // of its own outside the layout's placing.
        Item {
            Layout.fillWidth: true
            implicitHeight: taskChooser.implicitHeight
            TaskSelection {
                id: taskChooser
                width: parent.width
                foldEnabled: false
                parentModel: compoundModel
            }
        }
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
            text: compoundModel.opName
            onTextChanged: pane.checkName()
        }
        PushButton {
            objectName: "createButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: qsTr("Create")
            enabled: nameInput.errorType === NameManager.None
            onClicked: {
                compoundModel.createOperation(nameInput.text)
                actionDialog.close()
            }
        }
    }
}
