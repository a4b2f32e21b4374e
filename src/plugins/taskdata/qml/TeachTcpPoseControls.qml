import QtQuick
import vantrel

// A typed TCP pose in the world, which "Apply" jogs the robot to.
Column {
    id: tcpPose

    required property var teachModel

    spacing: ui.paneUnderControlMargin

    PoseEditor {
        id: poseEditor
        objectName: "teachPoseEditor"
        width: tcpPose.width
        model: tcpPose.teachModel.moveObjectPoseModel
        alignmentVisible: false
    }
    PushButton {
        id: teachApplyPose
        objectName: "teachApplyPose"
        text: qsTranslate("TeachInstructionPane", "Apply")
        onClicked: tcpPose.teachModel.setPoseByValue(poseEditor.pose)
    }
}
