import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// Creates an action instruction before or after an instruction, or at the
// end of an operation's path, or edits one: its display and content texts.
Rectangle {
    id: pane
    objectName: "actionInstructionPane"
    color: ui.paneBgColor

    property alias referenceId: actionModel.referenceId
    property alias succeeding: actionModel.succeeding
    property alias instructionId: actionModel.instructionId

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 80

    implicitWidth: 320
    implicitHeight: 200

    ActionInstructionModel {
        id: actionModel
        onActionDisplayChanged: displayInput.text = actionDisplay
        onActionContentChanged: contentInput.text = actionContent
    }

    Component.onCompleted: {
        actionDialog.title = actionModel.instructionId === -1 ? qsTr("Create Action Instruction")
                                                              : qsTr("Edit Action Instruction")
        displayInput.text = actionModel.actionDisplay
        contentInput.text = actionModel.actionContent
    }

    function apply() {
        if (actionModel.instructionId === -1)
            vtl.invokeAction("vtl.createActionInstruction", [actionModel.referenceId, actionModel.succeeding,
                                                             displayInput.displayText, contentInput.displayText])
        else
            vtl.invokeAction("vtl.modifyActionInstruction", [actionModel.instructionId, displayInput.displayText,
                                                             contentInput.displayText])
        actionDialog.close()
    }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            Label { text: qsTr("Display:") }
            TTextInput {
                id: displayInput
                objectName: "actionDisplayInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
            }
        }
        Row {
            Label { text: qsTr("Content:") }
            TTextInput {
                id: contentInput
                objectName: "actionContentInput"
                width: content.width - pane.labelWidth
                height: pane.rowHeight
            }
        }
        PushButton {
            objectName: "actionApplyButton"
            anchors.right: parent.right
            text: qsTr("Apply")
            onClicked: pane.apply()
        }
    }
}
