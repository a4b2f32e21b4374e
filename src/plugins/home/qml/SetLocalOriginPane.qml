import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Moves the local origin of an assembly or a smart component; its children
// and the objects attached to it stay where they are.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "setLocalOriginPane"

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    SetLocalOriginModel {
        id: originModel
        onPaneShouldClose: signalAssistant.closeActionDialog()
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        // The reference-frame and alignment pickers both take the tree's
        // selection: one on at a time, so one click never fills both.
        ButtonGroup { id: treePickers }
        SelectReferenceFrame {
            objectName: "localOriginReferenceFrame"
            width: parent.width
            referenceFrameModel: originModel.referenceFrameModel
            group: treePickers
        }
        PoseEditor {
            id: poseEditor
            objectName: "localOriginPoseEditor"
            width: parent.width
            model: originModel.poseEditorModel
            group: treePickers
        }
        Item {
            width: content.width
            height: applyButton.height
            PushButton {
                id: applyButton
                objectName: "localOriginApplyButton"
                anchors.right: parent.right
                text: qsTr("Apply")
                onClicked: {
                    originModel.setLocalOrigin(poseEditor.pos, poseEditor.quaternion)
                    signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
