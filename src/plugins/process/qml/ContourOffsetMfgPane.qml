import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Contour Offset" page: faces to machine, optional drive curves, the
// stepover and the number of offsets. "Preview" runs the whole calculation
// and draws its paths; Generate runs it again.
Rectangle {
    id: pane
    objectName: "contourOffsetMfgPane"

    property alias paneModel: offsetModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    ContourOffsetMfgModel { id: offsetModel }
    ButtonGroup { id: pickers }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        FaceSelection {
            objectName: "contourOffsetFaces"
            Layout.fillWidth: true
            model: offsetModel.facesModel
            group: pickers
            checked: true
        }
        EdgeSelection {
            objectName: "driveCurves"
            Layout.fillWidth: true
            title: qsTr("Select Drive Curves")
            model: offsetModel.driveEdgesModel
            group: pickers
            // The edge under the pointer shows which way a drive curve would run.
            showHoverArrow: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Stepover"); Layout.preferredWidth: 160 }
            TSpinBox {
                objectName: "stepover"
                Layout.fillWidth: true
                from: 0
                to: 1000000
                decimals: 2
                step: 0.5
                value: offsetModel.stepover
                onValueChanged: offsetModel.stepover = value
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            EditPaneText { text: qsTr("Number of Offsets"); Layout.preferredWidth: 160 }
            TSpinBox {
                objectName: "numOffsets"
                Layout.fillWidth: true
                from: 0
                to: 1000
                decimals: 0
                step: 1
                value: offsetModel.numOffsets
                onValueChanged: offsetModel.numOffsets = value
            }
        }
        PushButton {
            objectName: "previewOffsetCurves"
            Layout.preferredWidth: 160
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Preview")
            enabled: offsetModel.generateEnabled
            ToolTip.visible: !enabled && hovered
            ToolTip.text: qsTr("Pick at least one face and set a stepover above 0.")
            onClicked: offsetModel.previewOffsetCurves()
        }
    }
}
