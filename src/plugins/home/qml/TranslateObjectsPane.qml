import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Moves the selected objects, robots and robot targets (or all targets of
// one operation) together by equal steps along a world axis.
Rectangle {
    id: pane
    objectName: "translateObjectsPane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    readonly property int rowHeight: ui.paneSingleLineControlHeight
    // With a robot among the objects the user first says whether its data follow.
    readonly property bool controlsEnabled: (!translateModel.isManipulator || moveDataBox.currentIndex > 0)
                                            && !translateModel.isStepEditing
    // Why the step controls wait, for their tips.
    readonly property string waitReason: translateModel.isStepEditing
                                         ? qsTr("Finish editing the step first")
                                         : qsTr("Choose first whether the robot's data follow it")

    TranslateObjectsModel {
        id: translateModel
        onTranslationValueChanged: valueInput.text = Number(translationValue).toString()
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Column {
            width: parent.width
            visible: translateModel.isManipulator
            spacing: ui.paneUnderTextMargin
            EditPaneText { text: qsTr("Move Data Objects Following the Robot :") }
            ListBox {
                id: moveDataBox
                objectName: "translateMoveDataBox"
                width: parent.width
                model: [qsTr("Please select"), qsTr("True"), qsTr("False")]
                currentIndex: 0
                onActivated: index => { if (index > 0) translateModel.setMoveUlvarObjectEnabled(index === 1) }
            }
        }

        Row {
            enabled: pane.controlsEnabled
            spacing: 4
            ButtonGroup { id: axes }
            Repeater {
                model: ["X", "Y", "Z"]
                RadioButton {
                    required property string modelData
                    required property int index
                    objectName: "translateAxis_" + modelData
                    text: modelData
                    checked: translateModel.axis === index
                    ButtonGroup.group: axes
                    onClicked: {
                        translateModel.axis = index
                        translateModel.translationValue = 0
                        translateModel.resetTranslateValue()
                    }
                }
            }
        }

        // The step editor; while it is open the pane's other controls wait.
        TransformTitle {
            objectName: "translateTitle"
            width: parent.width
            isTranslate: true
            model: translateModel
            enabled: pane.controlsEnabled || editing
            onEditingChanged: translateModel.isStepEditing = editing
        }

        Row {
            spacing: 4
            PushButton {
                objectName: "translateBackwardButton"
                width: 36
                enabled: pane.controlsEnabled
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.waitReason
                text: "<"
                onClicked: translateModel.translateBackward()
            }
            TextField {
                id: valueInput
                objectName: "translateValueInput"
                width: 90
                height: pane.rowHeight
                enabled: pane.controlsEnabled
                text: "0"
                // A decimal comma reads as the point; the model refuses what is no number.
                onAccepted: translateModel.translateByValue(Number(text.replace(",", ".")))
            }
            PushButton {
                objectName: "translateForwardButton"
                width: 36
                enabled: pane.controlsEnabled
                ToolTip.visible: hovered && !enabled
                ToolTip.text: pane.waitReason
                text: ">"
                onClicked: translateModel.translateForward()
            }
        }
    }
}
