import QtQuick
import QtQuick.Controls
import vantrel
import plugin.home

// Turns an object about its origin so that a chosen axis follows the normal
// of a face picked in the 3D view.
Rectangle {
    id: pane
    color: ui.paneBgColor
    objectName: "setNormalToFacePane"

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 2 * ui.paneTopMargin

    SetNormalToFaceModel { id: normalModel }

    Column {
        id: content
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - 2 * ui.paneLeftMargin
        spacing: ui.paneUnderControlMargin

        // The shared face pick: on, it puts the 3D view into its face mode.
        SelectFace {
            objectName: "normalFace"
            width: parent.width
            model: normalModel.selectFaceModel
        }
        EditPaneText { text: qsTr("Normal Axis") }
        ListBox {
            id: axisBox
            objectName: "normalAxisBox"
            width: parent.width
            textRole: "text"
            valueRole: "value"
            model: [{text: "X", value: SetNormalToFaceModel.X}, {text: "-X", value: SetNormalToFaceModel.NX},
                    {text: "Y", value: SetNormalToFaceModel.Y}, {text: "-Y", value: SetNormalToFaceModel.NY},
                    {text: "Z", value: SetNormalToFaceModel.Z}, {text: "-Z", value: SetNormalToFaceModel.NZ}]
        }
        Item {
            width: content.width
            height: applyButton.height
            PushButton {
                id: applyButton
                objectName: "normalApplyButton"
                anchors.right: parent.right
                text: qsTr("Apply")
                enabled: normalModel.selectFaceModel.faceName !== ""
                ToolTip.visible: hovered && !enabled
                ToolTip.text: qsTr("Pick a face first")
                onClicked: {
                    normalModel.apply(axisBox.currentValue)
                    signalAssistant.closeActionDialog()
                }
            }
        }
    }
}
