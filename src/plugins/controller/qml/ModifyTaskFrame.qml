import QtQuick
import QtQuick.Controls
import vantrel

// Moves a controller's task frame, with its data objects by default.
Rectangle {
    id: pane
    objectName: "modifyTaskFramePane"
    color: ui.paneBgColor

    property int controllerId: 0
    property string controllerName: ""
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property int labelWidth: 150

    implicitWidth: 450
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    PoseEditorModel { id: poseModel }

    Component.onCompleted: {
        actionDialog.title = qsTr("Set Task Frame Pose - ") + controllerName
        poseModel.showTaskFramePose(controllerId)
        poseEditor.setFocusX()
    }
    Component.onDestruction: mouseHandler.isSnapping = false

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        Row {
            EditPaneText {
                width: pane.labelWidth
                height: pane.rowHeight
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Reference Frame")
            }
            ListBox {
                width: content.width - pane.labelWidth
                model: [qsTr("World")]
                currentIndex: 0
            }
        }
        PoseEditor {
            id: poseEditor
            objectName: "taskFramePoseEditor"
            width: content.width
            model: poseModel
        }
        CheckBox {
            id: moveData
            objectName: "moveDataCheckBox"
            text: qsTr("Move data objects following Task Frame.")
            checked: true
        }
        PushButton {
            objectName: "modifyTaskFrameButton"
            anchors.right: parent.right
            text: qsTr("Modify")
            onClicked: {
                vtl.invokeAction("vtl.modifyTaskFrame", [pane.controllerId, poseEditor.pose, moveData.checked, true])
                actionDialog.close()
            }
        }
    }
}
