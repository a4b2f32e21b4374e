import QtQuick
import QtQuick.Controls
import vantrel

// The title row over the axis buttons of a step-wise move or rotate tool:
// the tool's name and its step size as a link, which turns the row into a
// small step editor. Only the step that `isTranslate` selects is ever read
// or written.
Rectangle {
    id: title

    property bool editing: false
    property var model
    property bool isTranslate: false

    height: ui.paneSingleLineControlHeight
    color: ui.paneBgColor

    function step() {
        return isTranslate ? model.translationStep : model.rotationStep
    }

    function startEditing() {
        input.text = String(step())
        unit.text = isTranslate ? "mm" : "deg"
        editing = true
    }

    // A decimal comma reads as the point; a text that gives no finite
    // number keeps the editor open and the model's step as it was.
    function applyStep() {
        const number = parseFloat(input.text.replace(",", "."))
        if (!isFinite(number))
            return
        if (isTranslate)
            model.translationStep = number
        else
            model.rotationStep = number
        editing = false
    }

    NormalText {
        id: titleText
        objectName: "titleText"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: title.editing ? (title.isTranslate ? qsTr("Translation Step:") : qsTr("Rotation Step:"))
                            : (title.isTranslate ? qsTr("Translate Along Axis") : qsTr("Rotate Around Axis"))
    }

    StepSizeButton {
        id: stepBtn
        objectName: "stepBtn"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textSize: titleText.font.pixelSize - 1
        visible: !title.editing
        text: title.model ? qsTr("Step Size: ") + String(title.step()) + (title.isTranslate ? "mm" : "deg") : ""
        onClicked: title.startEditing()
    }

    Item {
        id: stepEditingControls
        objectName: "stepEditingControls"
        anchors.left: titleText.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        visible: title.editing

        NumberInput {
            id: input
            objectName: "input"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: unit.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            height: ui.paneSingleLineControlHeight
            editingPromptEnabled: false
        }
        EditPaneText {
            id: unit
            objectName: "unit"
            anchors.right: apply.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
        IconButton {
            id: apply
            objectName: "apply"
            anchors.right: cancel.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/selected.svg"
            tips: qsTr("Apply")
            onClicked: title.applyStep()
        }
        IconButton {
            id: cancel
            objectName: "cancel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/close_window.svg"
            tips: qsTr("Cancel")
            onClicked: title.editing = false
        }
    }
}
