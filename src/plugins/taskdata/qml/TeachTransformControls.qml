import QtQuick
import QtQuick.Controls
import vantrel
import plugin.taskdata

// The teach panes' step jogging: the translation and rotation step sizes,
// the six axes of one group, and per kind a backward key, the accumulated
// value (typed to jog by the difference) and a forward key. The axes of the
// other kind wait while one kind is chosen.
Column {
    id: controls

    required property var teachModel
    readonly property bool translating: teachModel.axis <= TeachInstructionModel.AxisKind.Z
    readonly property int rowHeight: ui.paneSingleLineControlHeight

    spacing: ui.paneUnderControlMargin

    function zeroInputs() {
        translationInput.resetToZero()
        rotationInput.resetToZero()
    }

    // The step editors; while one is open the other and the pane's other
    // controls wait.
    TransformTitle {
        id: translationTitle
        objectName: "translationTitle"
        width: controls.width
        height: ui.paneSingleLineControlHeight
        isTranslate: true
        model: controls.teachModel
        enabled: !controls.teachModel.isStepEditing || editing
        onEditingChanged: controls.teachModel.isStepEditing = editing
    }
    TransformTitle {
        id: rotationTitle
        objectName: "rotationTitle"
        width: controls.width
        height: ui.paneSingleLineControlHeight
        isTranslate: false
        model: controls.teachModel
        enabled: !controls.teachModel.isStepEditing || editing
        onEditingChanged: controls.teachModel.isStepEditing = editing
    }

    ButtonGroup { id: axisGroup }
    Row {
        spacing: 4
        enabled: !controls.teachModel.isStepEditing
        Repeater {
            model: ["X", "Y", "Z"]
            delegate: RadioButton {
                required property string modelData
                required property int index
                objectName: "teachAxis" + modelData
                width: 44
                text: modelData
                ButtonGroup.group: axisGroup
                checked: controls.teachModel.axis === index
                onToggled: if (checked) { controls.teachModel.axis = index; controls.zeroInputs() }
            }
        }
        IconButton {
            id: teachBackward
            objectName: "teachBackward"
            width: 28; height: 28
            source: "qrc:/images/move_back.svg"
            enabled: controls.translating
            onClicked: controls.teachModel.translateBackward()
        }
        NumberInput {
            id: translationInput
            objectName: "translationValue"
            width: 110
            height: controls.rowHeight
            enabled: controls.translating
            bindingValue: controls.teachModel.translationValue.toFixed(2)
            onAccepted: controls.teachModel.translateByValue(Number(text.replace(",", ".")))
        }
        IconButton {
            id: teachForward
            objectName: "teachForward"
            width: 28; height: 28
            source: "qrc:/images/move_foward.svg"
            enabled: controls.translating
            onClicked: controls.teachModel.translateForward()
        }
    }
    Row {
        spacing: 4
        enabled: !controls.teachModel.isStepEditing
        Repeater {
            model: ["RX", "RY", "RZ"]
            delegate: RadioButton {
                required property string modelData
                required property int index
                objectName: "teachAxis" + modelData
                width: 44
                text: modelData
                ButtonGroup.group: axisGroup
                checked: controls.teachModel.axis === index + 3
                onToggled: if (checked) { controls.teachModel.axis = index + 3; controls.zeroInputs() }
            }
        }
        IconButton {
            id: rotateBackward
            objectName: "rotateBackward"
            width: 28; height: 28
            source: "qrc:/images/move_back.svg"
            enabled: !controls.translating
            onClicked: controls.teachModel.rotateBackward()
        }
        NumberInput {
            id: rotationInput
            objectName: "rotationValue"
            width: 110
            height: controls.rowHeight
            enabled: !controls.translating
            bindingValue: controls.teachModel.rotationValue.toFixed(2)
            onAccepted: controls.teachModel.rotateByValue(Number(text.replace(",", ".")))
        }
        IconButton {
            id: rotateForward
            objectName: "rotateForward"
            width: 28; height: 28
            source: "qrc:/images/move_foward.svg"
            enabled: !controls.translating
            onClicked: controls.teachModel.rotateForward()
        }
    }
}
