import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.taskdata

// Move the robot by steps along or about the handle's own axes, by dragging
// the handle, by its joints, to a stored mechanism pose or to a typed TCP
// pose, and record where it stands as a new move before or after the current
// instruction or at the end of the path. Opened with [operation or
// instruction id].
Rectangle {
    id: pane
    objectName: "teachInstructionPane"
    color: ui.paneBgColor

    readonly property alias model: teachModel
    readonly property int labelWidth: 110
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property bool translating: teachModel.axis <= TeachInstructionModel.AxisKind.Z

    implicitWidth: 450
    width: 450
    implicitHeight: 700

    TeachInstructionModel { id: teachModel }

    component Label: EditPaneText {
        width: pane.labelWidth
        height: pane.rowHeight
        verticalAlignment: Text.AlignVCenter
    }
    component ToolButton: IconButton {
        width: 28
        height: 28
    }

    // A teach button's tip: its name, and while it is disabled, why.
    // `beforeOrAfter`: the key needs a current instruction.
    function teachTip(name, enabled, beforeOrAfter) {
        if (enabled)
            return name
        // MoveC, as the motion type of a taught move, is offered by no teach key.
        if (Number(teachModel.instructionType) === 33)
            return qsTr("%1\nA circular move is not taught:\nselect two moves, then Convert to Move Circular").arg(name)
        if (beforeOrAfter && teachModel.isPathEmpty)
            return qsTr("%1\nThe path is empty: Teach at last adds the first move").arg(name)
        if (teachModel.motionPending)
            return qsTr("%1\nThe robot is still moving").arg(name)
        return qsTr("%1\nNot offered for the current instruction").arg(name)
    }

    function zeroInputs() {
        translationInput.resetToZero()
        rotationInput.resetToZero()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: ui.paneTopMargin
        contentWidth: width
        contentHeight: content.implicitHeight + ui.paneTopMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: ui.paneLeftMargin
            width: flick.width - 2 * ui.paneLeftMargin - 8
            spacing: ui.paneUnderControlMargin

            NormalText {
                id: teachError
                objectName: "teachError"
                width: content.width
                visible: text.length > 0
                color: "#ff6b6b"
                wrapMode: Text.Wrap
                text: teachModel.errorText
            }

            FoldLayout {
                id: teachInstructionGroup
                objectName: "teachInstructionGroup"
                title: qsTr("Instruction")
                enabled: !teachModel.isStepEditing

                EditPaneText { text: qsTr("Current Instruction: ") }
                InstructionNavigator {
                    id: teachNavigator
                    objectName: "teachNavigator"
                    Layout.fillWidth: true
                    width: content.width
                    enabled: !teachModel.isPathEmpty
                    model: teachModel.instNavModel
                }
                Row {
                    spacing: 4
                    ToolButton {
                        id: teachBefore
                        objectName: "teachBefore"
                        tips: pane.teachTip(qsTr("Teach before instruction"), teachModel.teachEnabled, true)
                        source: "qrc:/images/teach_before.svg"
                        enabled: teachModel.teachEnabled
                        onClicked: { teachModel.teachBefore(); pane.zeroInputs() }
                    }
                    ToolButton {
                        id: teachAfter
                        objectName: "teachAfter"
                        tips: pane.teachTip(qsTr("Teach after instruction"), teachModel.teachEnabled, true)
                        source: "qrc:/images/teach_after.svg"
                        enabled: teachModel.teachEnabled
                        onClicked: { teachModel.teachAfter(); pane.zeroInputs() }
                    }
                    ToolButton {
                        id: teachAtLast
                        objectName: "teachAtLast"
                        tips: pane.teachTip(qsTr("Teach at last"), teachModel.teachAtLastEnabled, false)
                        source: "qrc:/images/teach_at_last.svg"
                        enabled: teachModel.teachAtLastEnabled
                        onClicked: { teachModel.teachAtLast(); pane.zeroInputs() }
                    }
                    ToolButton {
                        id: modifyInstruction
                        objectName: "modifyInstruction"
                        tips: qsTr("Modify Instruction")
                        source: "qrc:/images/modity_instruction.svg"
                        enabled: teachModel.modifyInstructionEnabled
                        onClicked: teachModel.modifyInstruction()
                    }
                    ToolButton {
                        id: deleteInstruction
                        objectName: "deleteInstruction"
                        tips: qsTr("Delete instruction")
                        source: "qrc:/images/delete_instruction.svg"
                        enabled: !teachModel.isPathEmpty && teachModel.instNavModel.hasInstruction
                        onClicked: teachModel.deleteInstruction()
                    }
                    ToolButton {
                        id: switchHandle
                        objectName: "switchHandle"
                        tips: qsTr("Switch the handle's attachment")
                        source: "qrc:/images/switch_handle.svg"
                        enabled: teachModel.switchHandleEnabled
                        onClicked: teachModel.switchHandle()
                    }
                }
            }

            FoldLayout {
                id: teachTransformGroup
                objectName: "teachTransformGroup"
                title: qsTr("Translate and Rotate")
                enabled: teachModel.transformEnabled

                // The step editors; while one is open the other and the
                // pane's other controls wait.
                TransformTitle {
                    id: translationTitle
                    objectName: "translationTitle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: ui.paneSingleLineControlHeight
                    isTranslate: true
                    model: teachModel
                    enabled: !teachModel.isStepEditing || editing
                    onEditingChanged: teachModel.isStepEditing = editing
                }
                TransformTitle {
                    id: rotationTitle
                    objectName: "rotationTitle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: ui.paneSingleLineControlHeight
                    isTranslate: false
                    model: teachModel
                    enabled: !teachModel.isStepEditing || editing
                    onEditingChanged: teachModel.isStepEditing = editing
                }

                ButtonGroup { id: axisGroup }
                Row {
                    spacing: 4
                    enabled: !teachModel.isStepEditing
                    Repeater {
                        model: ["X", "Y", "Z"]
                        delegate: RadioButton {
                            required property string modelData
                            required property int index
                            objectName: "teachAxis" + modelData
                            width: 44
                            text: modelData
                            ButtonGroup.group: axisGroup
                            checked: teachModel.axis === index
                            onToggled: if (checked) { teachModel.axis = index; pane.zeroInputs() }
                        }
                    }
                    IconButton {
                        id: teachBackward
                        objectName: "teachBackward"
                        width: 28; height: 28
                        source: "qrc:/images/move_back.svg"
                        enabled: pane.translating
                        onClicked: teachModel.translateBackward()
                    }
                    NumberInput {
                        id: translationInput
                        objectName: "translationValue"
                        width: 110
                        height: pane.rowHeight
                        enabled: pane.translating
                        bindingValue: teachModel.translationValue.toFixed(2)
                        onAccepted: teachModel.translateByValue(Number(text.replace(",", ".")))
                    }
                    IconButton {
                        id: teachForward
                        objectName: "teachForward"
                        width: 28; height: 28
                        source: "qrc:/images/move_foward.svg"
                        enabled: pane.translating
                        onClicked: teachModel.translateForward()
                    }
                }
                Row {
                    spacing: 4
                    enabled: !teachModel.isStepEditing
                    Repeater {
                        model: ["RX", "RY", "RZ"]
                        delegate: RadioButton {
                            required property string modelData
                            required property int index
                            objectName: "teachAxis" + modelData
                            width: 44
                            text: modelData
                            ButtonGroup.group: axisGroup
                            checked: teachModel.axis === index + 3
                            onToggled: if (checked) { teachModel.axis = index + 3; pane.zeroInputs() }
                        }
                    }
                    IconButton {
                        id: rotateBackward
                        objectName: "rotateBackward"
                        width: 28; height: 28
                        source: "qrc:/images/move_back.svg"
                        enabled: !pane.translating
                        onClicked: teachModel.rotateBackward()
                    }
                    NumberInput {
                        id: rotationInput
                        objectName: "rotationValue"
                        width: 110
                        height: pane.rowHeight
                        enabled: !pane.translating
                        bindingValue: teachModel.rotationValue.toFixed(2)
                        onAccepted: teachModel.rotateByValue(Number(text.replace(",", ".")))
                    }
                    IconButton {
                        id: rotateForward
                        objectName: "rotateForward"
                        width: 28; height: 28
                        source: "qrc:/images/move_foward.svg"
                        enabled: !pane.translating
                        onClicked: teachModel.rotateForward()
                    }
                }
            }

            FoldLayout {
                id: teachJointGroup
                objectName: "teachJointGroup"
                title: qsTr("Joint Jog")
                expanded: false
                enabled: !teachModel.isStepEditing

                EditPaneText { text: qsTr("Mechanism Poses") }
                ListView {
                    id: poseList
                    objectName: "mechanismPoses"
                    width: content.width
                    height: Math.min(count, 4) * pane.rowHeight
                    clip: true
                    model: teachModel.mechanismPoses
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        width: poseList.width
                        height: pane.rowHeight
                        color: poseArea.containsMouse ? ui.paneControlColor : "transparent"
                        EditPaneText {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 4
                            text: parent.modelData
                        }
                        MouseArea {
                            id: poseArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: teachModel.jumpToPose(parent.index)
                        }
                    }
                }
                JogJointSliderGroup {
                    id: teachJointSliders
                    objectName: "teachJointSliders"
                    width: content.width
                    objectId: teachModel.mechanismId
                    useCommand: true
                    targetId: teachModel.targetId
                }
                Row {
                    visible: teachModel.extAxisList.length > 0
                    spacing: ui.paneUnderControlMargin
                    EditPaneText { height: pane.rowHeight; verticalAlignment: Text.AlignVCenter; text: qsTr("External Axis") }
                    CheckBox {
                        id: teachLockTcp
                        objectName: "teachLockTcp"
                        text: qsTr("Lock TCP")
                        checked: false
                        onToggled: extSliders.setTcpLockStatus(teachModel.mechanismId, checked)
                    }
                }
                ListBox {
                    id: extAxisBox
                    objectName: "teachExtAxisBox"
                    visible: teachModel.extAxisList.length > 0
                    width: content.width
                    model: teachModel.extAxisList
                    textRole: "name"
                    valueRole: "id"
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                }
                JogJointSliderGroup {
                    id: extSliders
                    objectName: "teachExtAxisSliders"
                    visible: teachModel.extAxisList.length > 0
                    width: content.width
                    isExtJoint: true
                    useCommand: true
                    objectId: extAxisBox.currentIndex >= 0 && extAxisBox.currentValue !== undefined ? extAxisBox.currentValue : 0
                }
            }

            FoldLayout {
                id: teachPoseGroup
                objectName: "teachPoseGroup"
                title: qsTr("Set Tcp Pose")
                // Offered while the robot holds the tool.
                enabled: teachModel.robholdStatus === TeachInstructionModel.RobHoldStatus.TooldataHold
                         && !teachModel.isStepEditing

                PoseEditor {
                    id: poseEditor
                    objectName: "teachPoseEditor"
                    width: content.width
                    model: teachModel.moveObjectPoseModel
                    alignmentVisible: false
                }
                PushButton {
                    id: teachApplyPose
                    objectName: "teachApplyPose"
                    text: qsTr("Apply")
                    onClicked: teachModel.setPoseByValue(poseEditor.pose)
                }
            }

            FoldLayout {
                id: teachParameterGroup
                objectName: "teachParameterGroup"
                title: qsTr("Instruction Parameters")
                enabled: !teachModel.isStepEditing

                Row {
                    spacing: ui.paneUnderControlMargin
                    MotionTypeItem {
                        id: teachMotionType
                        objectName: "teachMotionType"
                        width: (content.width - 2 * ui.paneUnderControlMargin) / 3
                        motionType: Number(teachModel.instructionType)
                        onCurrentValueChanged: if (currentIndex >= 0 && currentValue !== undefined
                                                   && Number(currentValue) !== Number(teachModel.instructionType))
                                                   teachModel.instructionType = currentValue
                    }
                    SpeeddataItem {
                        id: teachSpeed
                        objectName: "teachSpeed"
                        width: (content.width - 2 * ui.paneUnderControlMargin) / 3
                        taskId: teachModel.taskId
                        speedId: teachModel.speedId
                        onCurrentValueChanged: if (currentIndex >= 0 && currentValue) teachModel.speedId = currentValue
                    }
                    ZonedataItem {
                        id: teachZone
                        objectName: "teachZone"
                        width: (content.width - 2 * ui.paneUnderControlMargin) / 3
                        taskId: teachModel.taskId
                        zoneId: teachModel.zoneId
                        onCurrentValueChanged: if (currentIndex >= 0 && currentValue) teachModel.zoneId = currentValue
                    }
                }
                Row {
                    spacing: ui.paneUnderControlMargin
                    Column {
                        width: (content.width - ui.paneUnderControlMargin) / 2
                        NormalText { text: qsTr("Tooldata") }
                        ListBox {
                            id: teachToolList
                            objectName: "teachToolList"
                            width: parent.width
                            model: TooldataListModel { taskId: teachModel.taskId }
                            textRole: "display"
                            valueRole: "id"
                            maxVisibleItems: 4
                            currentIndex: indexOfValue(teachModel.tooldataId)
                            onActivated: teachModel.tooldataId = currentValue
                            // Through the model, so the list keeps showing its choice.
                            onCountChanged: if (count > 0 && indexOfValue(teachModel.tooldataId) < 0)
                                                teachModel.tooldataId = valueAt(0)
                        }
                    }
                    Column {
                        width: (content.width - ui.paneUnderControlMargin) / 2
                        NormalText { text: qsTr("Wobjdata") }
                        ListBox {
                            id: teachWobjList
                            objectName: "teachWobjList"
                            width: parent.width
                            model: WobjsModel { taskId: teachModel.taskId }
                            textRole: "display"
                            valueRole: "id"
                            maxVisibleItems: 4
                            currentIndex: indexOfValue(teachModel.wobjId)
                            onActivated: teachModel.wobjId = currentValue
                            // Through the model, so the list keeps showing its choice.
                            onCountChanged: if (count > 0 && indexOfValue(teachModel.wobjId) < 0)
                                                teachModel.wobjId = valueAt(0)
                        }
                    }
                }
            }
        }
    }
}
