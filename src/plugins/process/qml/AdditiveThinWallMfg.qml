import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Additive Thin Wall Manufacture" page: one bottom face and two side
// faces of one body, the layer thickness and the layer direction.
// "Preview" shows the wall's mid-surface; the kind makes no paths, which the
// page says before anything is picked.
Rectangle {
    id: pane
    objectName: "additiveThinWallMfgPane"

    property alias paneModel: thinWallModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    AdditiveThinWallMfgModel { id: thinWallModel }
    ButtonGroup { id: pickers }

    // The panel passes its single selection on only when it changes.
    Component.onCompleted: thinWallModel.guideFaceModel.singleSelection = true

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        Text {
            objectName: "thinWallNoPaths"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            Layout.topMargin: ui.paneUnderControlMargin
            visible: text !== ""
            text: thinWallModel.generateHint
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: ui.textColor
            font.pixelSize: 12
        }
        FaceSelection {
            objectName: "bottomGuideSurfaces"
            Layout.fillWidth: true
            title: qsTr("Bottom Guide Surfaces")
            model: thinWallModel.guideFaceModel
            singleSelection: true
            showSelectionModeControls: false
            group: pickers
            checked: true
        }
        FaceSelection {
            objectName: "sideGuideSurfaces"
            Layout.fillWidth: true
            title: qsTr("Side Guide Surfaces")
            model: thinWallModel.sideGuideFaceModel
            showSelectionModeControls: false
            group: pickers
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Layer Thickness"); Layout.preferredWidth: 160 }
            TSpinBox {
                objectName: "layerThickness"
                Layout.fillWidth: true
                from: 0
                to: 1000000
                decimals: 2
                step: 0.1
                value: thinWallModel.layerThickness
                onValueChanged: if (value !== thinWallModel.layerThickness) thinWallModel.layerThickness = value
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Layer Direction"); Layout.preferredWidth: 160 }
            ListBox {
                objectName: "layerDirection"
                Layout.fillWidth: true
                textRole: "display"
                valueRole: "value"
                model: [
                    { display: qsTr("Same Direction"), value: false },
                    { display: qsTr("Alternating Direction"), value: true }
                ]
                currentIndex: thinWallModel.alternateLayerDirections ? 1 : 0
                onActivated: index => thinWallModel.alternateLayerDirections = currentValue
            }
        }
        Text {
            objectName: "thinWallWarning"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            visible: text !== ""
            text: thinWallModel.warningText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "red"
            font.pixelSize: 12
        }
        PushButton {
            objectName: "previewMidSurface"
            Layout.preferredWidth: 160
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Preview")
            enabled: thinWallModel.previewEnabled
            ToolTip.visible: !enabled && hovered
            ToolTip.text: qsTr("Pick one bottom face, two side faces of the same body and a layer thickness above 0.")
            onClicked: thinWallModel.preview()
        }
    }
}
