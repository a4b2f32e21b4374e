import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Layered Additive Manufacture" page: the build body picked in the
// object tree, an optional guide face, the offsets and widths of the walls
// and the infill. "Preview" checks the widths first and draws the layers.
Rectangle {
    id: pane
    objectName: "layeredAdditiveMfgPane"

    property alias paneModel: layeredModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    LayeredAdditiveMfgModel { id: layeredModel }
    ButtonGroup { id: pickers }

    // The build body is picked while the page shows.
    Component.onCompleted: {
        layeredModel.setBuildBodyInputChecked(visible)
        // The panel passes its single selection on only when it changes.
        layeredModel.guideFaceModel.singleSelection = true
    }

    component SettingRow: RowLayout {
        property alias label: caption.text
        default property alias content: holder.data
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText { id: caption; Layout.preferredWidth: 160 }
        Item {
            id: holder
            Layout.fillWidth: true
            implicitHeight: ui.paneSingleLineControlHeight
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Build Geometry")
        }
        SelectionInput {
            objectName: "buildBodyInput"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            checked: pane.visible
            // With the guide surfaces' picker: one on at a time.
            group: pickers
            clearBtnVisible: true
            text: layeredModel.buildBodyName !== "" ? layeredModel.buildBodyName : qsTr("Pick a body in the tree")
            onCheckedChanged: layeredModel.setBuildBodyInputChecked(checked)
            onClearBtnClicked: layeredModel.clearBuildBody()
        }
        Text {
            objectName: "buildBodyProblem"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            visible: text !== ""
            text: layeredModel.buildBodyProblem === "" ? ""
                  : layeredModel.buildBodyProblem + " "
                    + qsTr("Layered additive paths are made from CAD faces: pick a body made in Modeling "
                           + "or read from a CAD file.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "red"
            font.pixelSize: 12
        }
        FaceSelection {
            objectName: "guideSurfaces"
            Layout.fillWidth: true
            title: qsTr("Guide Surfaces")
            model: layeredModel.guideFaceModel
            singleSelection: true
            showSelectionModeControls: false
            group: pickers
        }
        SettingRow {
            label: qsTr("Body Containment Offset")
            TSpinBox {
                objectName: "containmentOffset"
                anchors.fill: parent
                from: 0.1
                to: 1000000
                decimals: 2
                step: 0.1
                value: layeredModel.containmentOffset
                borderOverride: layeredModel.containmentOffsetValid ? "transparent" : "red"
                onValueChanged: if (value !== layeredModel.containmentOffset) layeredModel.containmentOffset = value
            }
        }
        SettingRow {
            label: qsTr("Layer Thickness")
            TSpinBox {
                objectName: "layerThickness"
                anchors.fill: parent
                from: 0
                to: 1000000
                decimals: 2
                step: 0.1
                value: layeredModel.layerThickness
                onValueChanged: if (value !== layeredModel.layerThickness) layeredModel.layerThickness = value
            }
        }
        SettingRow {
            label: qsTr("Wall Width")
            TSpinBox {
                objectName: "wallWidth"
                anchors.fill: parent
                from: 0
                to: 1000000
                decimals: 2
                step: 0.1
                value: layeredModel.wallWidth
                borderOverride: layeredModel.wallWidthValid ? "transparent" : "red"
                onValueChanged: if (value !== layeredModel.wallWidth) layeredModel.wallWidth = value
            }
        }
        SettingRow {
            label: qsTr("Path Stepover")
            TSpinBox {
                objectName: "pathStepover"
                anchors.fill: parent
                from: 0
                to: 1000000
                decimals: 2
                step: 0.1
                value: layeredModel.pathStepover
                onValueChanged: if (value !== layeredModel.pathStepover) layeredModel.pathStepover = value
            }
        }
        SettingRow {
            label: qsTr("Infill Pattern")
            ListBox {
                objectName: "infillPattern"
                anchors.fill: parent
                textRole: "display"
                valueRole: "value"
                model: [
                    { display: qsTr("U Iso Curve"), value: LayeredAdditiveMfgModel.UIso },
                    { display: qsTr("V Iso Curve"), value: LayeredAdditiveMfgModel.VIso },
                    { display: qsTr("Alternating"), value: LayeredAdditiveMfgModel.Alternating },
                    { display: qsTr("Follow Periphery"), value: LayeredAdditiveMfgModel.FollowPeriphery },
                    { display: qsTr("None"), value: LayeredAdditiveMfgModel.NoFill }
                ]
                currentIndex: layeredModel.infillPattern
                onActivated: index => layeredModel.infillPattern = currentValue
            }
        }
        CheckBox {
            objectName: "chainSegments"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Chain Segments")
            checked: layeredModel.chainSegments
            onToggled: layeredModel.chainSegments = checked
        }
        Text {
            objectName: "layeredWarning"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            visible: text !== ""
            text: layeredModel.warningText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "red"
            font.pixelSize: 12
        }
        RowLayout {
            Layout.leftMargin: ui.paneLeftMargin
            PushButton {
                objectName: "previewLayers"
                Layout.preferredWidth: 160
                text: qsTr("Preview")
                enabled: layeredModel.generateEnabled
                ToolTip.visible: !enabled && hovered
                ToolTip.text: layeredModel.generateHint
                onClicked: layeredModel.preview()
            }
            PushButton {
                objectName: "previewOffsetMesh"
                visible: false
                text: qsTr("Preview Offset Mesh")
                enabled: layeredModel.generateEnabled
                onClicked: layeredModel.previewOffsetMesh()
            }
        }
    }
}
