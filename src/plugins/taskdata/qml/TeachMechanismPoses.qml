import QtQuick
import vantrel

// The robot's stored mechanism poses, the home pose first; a click sends
// the robot to one.
Column {
    id: poses

    required property var teachModel
    readonly property int rowHeight: ui.paneSingleLineControlHeight

    EditPaneText { text: qsTranslate("TeachInstructionPane", "Mechanism Poses") }
    ListView {
        id: poseList
        objectName: "mechanismPoses"
        width: poses.width
        height: Math.min(count, 4) * poses.rowHeight
        clip: true
        model: poses.teachModel.mechanismPoses
        delegate: Rectangle {
            required property string modelData
            required property int index
            width: poseList.width
            height: poses.rowHeight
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
                onClicked: poses.teachModel.jumpToPose(parent.index)
            }
        }
    }
}
