import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Moves or turns one object (or one robot target) in steps along an axis of
// the reference frame, by a typed pose, or with the drag handle in the 3D view.
Rectangle {
    id: pane
    objectName: "manipulateObjectPane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    // The UI elements and modes of the model's UI manager.
    readonly property int moveDataElement: 0
    readonly property int selectTargetElement: 1
    readonly property int poseEditorElement: 2
    readonly property bool isTranslation: manipulateModel.axis <= ManipulateObjectModel.Z
    // A robot's data follow it or not: until the user says, nothing moves.
    readonly property bool moveDataShown: manipulateModel.getUIElementVisible(moveDataElement, manipulateModel.uiMode)
    readonly property bool controlsEnabled: (!moveDataShown || moveDataBox.currentIndex > 0)
                                            && !manipulateModel.isStepEditing
    readonly property int rowHeight: ui.paneSingleLineControlHeight

    ManipulateObjectModel { id: manipulateModel }

    Component.onDestruction: manipulateModel.cleanupDragHandle()

    function chooseAxis(axis) {
        manipulateModel.axis = axis
        translationValue.text = "0"
        rotationValue.text = "0"
        manipulateModel.resetTransformValue()
        poseEditor.clearSelection()
    }

    Connections {
        target: manipulateModel.referenceFrameModel
        function onReferenceFrameChanged() { manipulateModel.resetTransformValue() }
    }
    Connections {
        target: manipulateModel
        function onTranslationValueChanged() { translationValue.text = Number(manipulateModel.translationValue).toString() }
        function onRotationValueChanged() { rotationValue.text = Number(manipulateModel.rotationValue).toString() }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        // While a step is edited every other control of the pane waits.
        Column {
            width: parent.width
            visible: pane.moveDataShown
            enabled: !manipulateModel.isStepEditing
            spacing: ui.paneUnderTextMargin
            EditPaneText { text: qsTr("Move Data Objects Following the Robot :") }
            ListBox {
                id: moveDataBox
                objectName: "moveFollowingRobotList"
                width: parent.width
                model: [qsTr("Please select"), qsTr("True"), qsTr("False")]
                currentIndex: 0
                onActivated: index => {
                    if (index === 0)
                        manipulateModel.hideDragHandle()
                    else
                        manipulateModel.setMoveUlvarObjectEnabled(index === 1)
                }
            }
        }

        Column {
            width: parent.width
            visible: manipulateModel.getUIElementVisible(pane.selectTargetElement, manipulateModel.uiMode)
            enabled: !manipulateModel.isStepEditing
            spacing: ui.paneUnderTextMargin
            EditPaneText { text: qsTr("Select Target:") }
            ListBox {
                objectName: "selectTargetList"
                width: parent.width
                model: [qsTr("To Target"), qsTr("Circle Target")]
                currentIndex: manipulateModel.currentTargetType
                onActivated: index => manipulateModel.setTargetType(index)
            }
        }
        // The target, reference-frame and alignment pickers all take the
        // tree's selection (a target is a frame as well): one on at a time,
        // so one click never fills two of them.
        ButtonGroup { id: treePickers }
        SelectionInput {
            objectName: "selectTargetInput"
            width: parent.width
            visible: manipulateModel.objectTypeName === "Target"
            enabled: !manipulateModel.isStepEditing
            text: qsTr("Select a move instruction in the tree")
            group: treePickers
            onCheckedChanged: manipulateModel.isSelectingTarget = checked
        }

        SelectReferenceFrame {
            objectName: "manipulateReferenceFrame"
            width: parent.width
            enabled: pane.controlsEnabled
            referenceFrameModel: manipulateModel.referenceFrameModel
            group: treePickers
        }

        Row {
            spacing: ui.paneUnderControlMargin
            enabled: pane.controlsEnabled
            PushButton {
                objectName: "switchHandleButton"
                text: qsTr("Switch")
                enabled: manipulateModel.switchHandleEnabled
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Switch the handle between the object and the reference frame")
                onClicked: manipulateModel.switchHandle()
            }
            EditPaneText {
                objectName: "handleStatusText"
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: manipulateModel.handleAtReferenceFrame ? qsTr("Handle at Reference Frame") : qsTr("Handle at Object")
            }
        }

        Row {
            enabled: pane.controlsEnabled
            spacing: 4
            ButtonGroup { id: axes }
            Repeater {
                model: ["X", "Y", "Z", "RX", "RY", "RZ"]
                RadioButton {
                    required property string modelData
                    required property int index
                    objectName: "axis_" + modelData
                    text: modelData
                    checked: manipulateModel.axis === index
                    ButtonGroup.group: axes
                    onClicked: pane.chooseAxis(index)
                }
            }
        }

        // Per kind: the step editor's title row, then back, the value since
        // the last reset, forward. While a step is edited the other title and
        // the pane's other controls wait.
        Repeater {
            model: [
                { translate: true, name: "translation" },
                { translate: false, name: "rotation" }
            ]
            Column {
                id: stepGroup
                required property var modelData
                readonly property bool translate: modelData.translate
                width: content.width
                spacing: ui.paneUnderTextMargin
                TransformTitle {
                    objectName: stepGroup.modelData.name + "Title"
                    width: parent.width
                    isTranslate: stepGroup.translate
                    model: manipulateModel
                    enabled: !manipulateModel.isStepEditing || editing
                    onEditingChanged: manipulateModel.isStepEditing = editing
                }
                Row {
                    spacing: 4
                    enabled: pane.controlsEnabled && (stepGroup.translate === pane.isTranslation)
                    PushButton {
                        objectName: stepGroup.modelData.name + "BackwardButton"
                        width: 36
                        text: "<"
                        onClicked: stepGroup.translate ? manipulateModel.translateBackward()
                                                       : manipulateModel.rotateBackward()
                    }
                    TextField {
                        id: valueInput
                        objectName: stepGroup.modelData.name + "ValueInput"
                        width: 90
                        height: pane.rowHeight
                        text: "0"
                        Component.onCompleted: if (stepGroup.translate) translationValue.target = valueInput; else rotationValue.target = valueInput
                        // A decimal comma reads as the point; the model refuses what is no number.
                        onAccepted: stepGroup.translate ? manipulateModel.translateByValue(Number(text.replace(",", ".")))
                                                        : manipulateModel.rotateByValue(Number(text.replace(",", ".")))
                    }
                    PushButton {
                        objectName: stepGroup.modelData.name + "ForwardButton"
                        width: 36
                        text: ">"
                        onClicked: stepGroup.translate ? manipulateModel.translateForward() : manipulateModel.rotateForward()
                    }
                }
            }
        }

        PoseEditor {
            id: poseEditor
            objectName: "manipulatePoseEditor"
            width: parent.width
            enabled: pane.controlsEnabled
            visible: manipulateModel.getUIElementVisible(pane.poseEditorElement, manipulateModel.uiMode)
            model: manipulateModel.poseEditorModel
            group: treePickers
        }
        PushButton {
            objectName: "applyPoseButton"
            anchors.right: parent.right
            enabled: pane.controlsEnabled
            text: qsTr("Apply")
            onClicked: manipulateModel.setObjectPose(poseEditor.pos, poseEditor.quaternion)
        }
    }

    // The value inputs, reached by the model's value signals.
    QtObject {
        id: translationValue
        property Item target: null
        property string text: "0"
        onTextChanged: if (target) target.text = text
    }
    QtObject {
        id: rotationValue
        property Item target: null
        property string text: "0"
        onTextChanged: if (target) target.text = text
    }
}
