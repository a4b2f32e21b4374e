import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Moves the object by the displacement that carries the "From" frame onto
// the "To" frame.
Rectangle {
    id: pane
    objectName: "frameToFramePane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    FrameToFrameModel { id: frameModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        ButtonGroup { id: pickers }
        EditPaneText { text: qsTr("From Frame") }
        SelectFrame {
            objectName: "fromFrameInput"
            width: parent.width
            model: frameModel.fromFrame
            group: pickers
        }
        EditPaneText { text: qsTr("To Frame") }
        SelectFrame {
            objectName: "toFrameInput"
            width: parent.width
            model: frameModel.toFrame
            group: pickers
        }
        PushButton {
            objectName: "frameToFrameApplyButton"
            anchors.right: parent.right
            text: qsTr("Apply")
            onClicked: {
                frameModel.apply()
                signalAssistant.closeActionDialog()
            }
        }
    }
}
