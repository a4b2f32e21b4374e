import QtQuick
import QtQuick.Controls
import vantrel

// A one-line bar with the current instruction's name and four buttons that
// step to the first, previous, next or last instruction. The name and the
// stepping belong to the model.
Rectangle {
    id: widget

    // The buttons stay enabled with the bar: a step with nothing to step from
    // leaves the model where it is, by the model's own rules.
    property var model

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
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.verticalCenter: instName.verticalCenter
        source: "qrc:/images/last_instruction.svg"
        tips: qsTr("Last Instruction")
        onClicked: widget.model.navigateToLastInst()
    }
}
