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

    // Only one of the two pickers takes view clicks at a time.
    ButtonGroup { id: pickers }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        SelectReferenceFrame {
            objectName: "localOriginReferenceFrame"
            width: parent.width
            referenceFrameModel: originModel.referenceFrameModel
            group: pickers
        }
        PoseEditor {
            id: poseEditor
            objectName: "localOriginPoseEditor"
            width: parent.width
            model: originModel.poseEditorModel
            group: pickers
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
