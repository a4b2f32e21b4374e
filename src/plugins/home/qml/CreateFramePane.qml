import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// A frame from a typed (or snapped) position and an orientation, optionally
// anchored to an object that it then follows.
Rectangle {
    id: pane
    objectName: "createFramePane"
    color: ui.paneBgColor

    implicitWidth: 500
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    CreateFrameModel { id: frameModel }

    Component.onDestruction: {
        pane.reset()
        mouseHandler.isSnapping = false
    }

    function reset() {
        position.clear()
        orientation.clear()
    }

    Connections {
        target: mouseHandler
        enabled: position.selected
        function onSnappedPositionClicked(x, y, z, m) { position.setXYZ(x, y, z) }
    }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        FrameNameInput { id: nameInput; width: parent.width }

        EditPaneText { text: qsTr("Frame Position (mm)") }
        XYZSpinBox {
            id: position
            objectName: "framePositionInput"
            width: parent.width
            selected: true
            onInputsClicked: {
                selected = true
                anchorInput.checked = false
                mouseHandler.isSnapping = true
            }
            Component.onCompleted: mouseHandler.isSnapping = true
        }
        OrientationSpinBox {
            id: orientation
            objectName: "frameOrientationInput"
            width: parent.width
        }
        SelectAnchor {
            id: anchorInput
            objectName: "frameAnchorInput"
            width: parent.width
            paneModel: frameModel.selectAnchorModel
            onCheckedChanged: if (checked) position.selected = false
        }
        Row {
            anchors.right: parent.right
            spacing: ui.paneUnderControlMargin
            PushButton {
                objectName: "frameClearButton"
                text: qsTr("Clear")
                onClicked: pane.reset()
            }
            PushButton {
                objectName: "createFrameButton"
                text: qsTr("Create")
                enabled: nameInput.valid
                ToolTip.visible: hovered && !enabled
                ToolTip.text: qsTr("The name is taken.")
                onClicked: {
                    frameModel.createFrame(nameInput.text, position.pos, orientation.quaternion)
                    pane.reset()
                    signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
