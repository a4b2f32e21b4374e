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

    implicitWidth: 450
    width: 450
    implicitHeight: 700

    TeachInstructionModel { id: teachModel }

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

                TeachInstructionBar {
                    Layout.fillWidth: true
                    teachModel: pane.model
                    onTaught: transform.zeroInputs()
                }
            }

            FoldLayout {
                id: teachTransformGroup
                objectName: "teachTransformGroup"
                title: qsTr("Translate and Rotate")
                enabled: teachModel.transformEnabled

                TeachTransformControls {
                    id: transform
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
            }

            FoldLayout {
                id: teachJointGroup
                objectName: "teachJointGroup"
                title: qsTr("Joint Jog")
                expanded: false
                enabled: !teachModel.isStepEditing

                TeachMechanismPoses {
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
                JogJointSliderGroup {
                    id: teachJointSliders
                    objectName: "teachJointSliders"
                    Layout.fillWidth: true
                    objectId: teachModel.mechanismId
                    useCommand: true
                    targetId: teachModel.targetId
                }
                TeachExternalAxisControls {
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
            }

            FoldLayout {
                id: teachPoseGroup
                objectName: "teachPoseGroup"
                title: qsTr("Set Tcp Pose")
                // Offered while the robot holds the tool.
                enabled: teachModel.robholdStatus === TeachInstructionModel.RobHoldStatus.TooldataHold
                         && !teachModel.isStepEditing

                TeachTcpPoseControls {
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
            }

            FoldLayout {
                id: teachParameterGroup
                objectName: "teachParameterGroup"
                title: qsTr("Instruction Parameters")
                enabled: !teachModel.isStepEditing

                TeachMotionControls {
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
                TeachFrameControls {
                    Layout.fillWidth: true
                    teachModel: pane.model
                }
            }
        }
    }
}
