import QtQuick
import QtQuick.Controls
import vantrel

// A one-line bar with the current instruction's name and four buttons that
// step to the first, previous, next or last instruction. The name and the
// stepping belong to the model.
Rectangle {
    id: widget

    property var model
    // A model that tells it: previous and next need the current instruction,
    // first and last the operation it stood in (an undo may take either).
    readonly property bool canStep: !model || model.hasInstruction !== false
    readonly property bool canJump: !model || model.hasOperation !== false

    color: ui.paneBgColor
    height: childrenRect.height

    TTextField {
        id: instName
        objectName: "instName"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: firstInstBtn.left
        anchors.rightMargin: ui.paneControllerMargin
        enabled: false
        color: ui.contentTextColor
        text: widget.model ? widget.model.instName : ""
    }

    PressButton {
        id: firstInstBtn
        objectName: "firstInstBtn"
        enabled: widget.canJump
        width: 24
        height: 24
        anchors.right: previousInstBtn.left
        anchors.rightMargin: 2
        anchors.verticalCenter: instName.verticalCenter
        source: "qrc:/images/first_instruction.svg"
        tips: qsTr("First Instruction")
        onClicked: widget.model.navigateToFirstInst()
    }
    PressButton {
        id: previousInstBtn
        objectName: "previousInstBtn"
        enabled: widget.canStep
        width: 24
        height: 24
        anchors.right: nextInstBtn.left
        anchors.rightMargin: 2
        anchors.verticalCenter: instName.verticalCenter
        source: "qrc:/images/previous_instruction.svg"
        tips: qsTr("Previous Instruction")
        onClicked: widget.model.navigateToPreviousInst()
    }
    PressButton {
        id: nextInstBtn
        objectName: "nextInstBtn"
        enabled: widget.canStep
        width: 24
        height: 24
        anchors.right: lastInstBtn.left
        anchors.rightMargin: 2
        anchors.verticalCenter: instName.verticalCenter
        source: "qrc:/images/next_instruction.svg"
        tips: qsTr("Next Instruction")
        onClicked: widget.model.navigateToNextInst()
    }
    PressButton {
        id: lastInstBtn
        objectName: "lastInstBtn"
        enabled: widget.canJump
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.verticalCenter: instName.verticalCenter
        source: "qrc:/images/last_instruction.svg"
        tips: qsTr("Last Instruction")
        onClicked: widget.model.navigateToLastInst()
    }
}
