import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Name, robot axes and external axes of a MoveAbsJ's joint target beside
// the live joints; "Modify" writes them as one undo step and closes the
// pane. Opened with [task id, instruction id].
Rectangle {
    id: pane
    objectName: "modifyJointTargetPane"
    color: ui.paneBgColor

    readonly property alias model: jointModel
    readonly property int labelWidth: 80

    implicitWidth: 500
    width: 500
    implicitHeight: content.height + 2 * ui.paneTopMargin

    ModifyJointTargetModel {
        id: jointModel
        onJointTargetNameChanged: {
            nameInput.text = jointModel.targetName
            pane.checkName()
        }
    }

    function checkName() {
        if (jointModel.taskId === 0)
            return
        if (jointModel.targetId !== 0 && nameInput.displayText === jointModel.targetName) {
            nameInput.errorType = NameManager.ErrorType.None
            return
        }
        nameInput.errorType = nameManager.isTaskDataNameValidAndInUse(nameInput.displayText, jointModel.taskId)
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            EditPaneText {
                width: pane.labelWidth
                height: ui.paneSingleLineControlHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Name")
            }
            TTextInput {
                id: nameInput
                objectName: "jointTargetNameInput"
                width: content.width - pane.labelWidth
                height: ui.paneSingleLineControlHeight
                text: jointModel.targetName
                onDisplayTextChanged: pane.checkName()
            }
        }
        Row {
            spacing: 4
            ButtonGroup { id: modes }
            TRadioButtonEx {
                id: robotAxes
                objectName: "robotAxes"
                text: qsTr("Edit Robot Axes")
                checked: true
                ButtonGroup.group: modes
            }
            TRadioButtonEx {
                objectName: "Three Points"
                text: qsTr("Edit External Axes")
                ButtonGroup.group: modes
            }
        }
        RobExtJointEditor {
            objectName: "robJointEditor"
            width: content.width
            visible: robotAxes.checked
            paneModel: jointModel.robJointEditorModel
        }
        RobExtJointEditor {
            objectName: "extJointEditor"
            width: content.width
            visible: !robotAxes.checked
            paneModel: jointModel.extJointEditorModel
        }
        PushButton {
            objectName: "modifyJointTarget"
            anchors.right: parent.right
            text: qsTr("Modify")
            enabled: jointModel.taskId !== 0 && Number(nameInput.errorType) === NameManager.ErrorType.None
            onClicked: {
                jointModel.targetName = nameInput.text
                jointModel.modifyJointTarget(jointModel.robJointEditorModel.stdRobJoint,
                                             jointModel.extJointEditorModel.extJoint)
                actionDialog.close()
            }
        }
    }
}
