import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Face Contouring" page: the boundary wires of the picked faces, kept
// by a band of their enclosed areas, become the paths of the list on "Add
// Face Contours".
Rectangle {
    id: pane
    objectName: "faceContouringMfgPane"

    property alias paneModel: contourModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    FaceContouringMfgModel { id: contourModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        FaceSelection {
            objectName: "contourFaces"
            Layout.fillWidth: true
            enabled: !contourModel.isMultipleOperationEdit
            model: contourModel.faceSelModel
            checked: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            PushButton {
                objectName: "addFaceContours"
                Layout.preferredWidth: 160
                text: qsTr("Add Face Contours")
                enabled: !contourModel.isMultipleOperationEdit
                onClicked: contourModel.addFaceContours()
            }
            PushButton {
                objectName: "reversePathDirection"
                Layout.preferredWidth: 160
                text: qsTr("Reverse Direction")
                enabled: !contourModel.isMultipleOperationEdit
                onClicked: contourModel.reversePathDirection()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            enabled: !contourModel.isMultipleOperationEdit
            EditPaneText { text: qsTr("Minimum Area"); Layout.preferredWidth: 160 }
            TSpinBox {
                objectName: "areaLower"
                Layout.fillWidth: true
                from: 0
                to: 1e9
                decimals: 2
                step: 1.0
                value: contourModel.areaLower
                onValueChanged: {
                    if (contourModel.areaLower !== value) {
                        contourModel.areaLower = value
                        contourModel.areaLevel = 0
                        contourModel.areaUpperLevel = 0
                    }
                }
            }
        }
        // The area levels kept lie between the handles: the left one leaves
        // out the smallest levels, the right one the largest. Dragging only
        // previews the wires kept; the paths follow when a handle is let go.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            enabled: !contourModel.isMultipleOperationEdit
            EditPaneText { text: qsTr("Area Levels"); Layout.preferredWidth: 160 }
            RangeSlider {
                id: levels
                objectName: "areaLevels"
                Layout.fillWidth: true
                from: 0
                to: contourModel.areaLevelCount
                stepSize: 1
                snapMode: RangeSlider.SnapAlways
                first.onMoved: contourModel.areaLevel = Math.round(first.value)
                second.onMoved: contourModel.areaUpperLevel = contourModel.areaLevelCount - Math.round(second.value)
                first.onPressedChanged: if (!first.pressed) contourModel.updatePathList()
                second.onPressedChanged: if (!second.pressed) contourModel.updatePathList()
                Binding { target: levels.first; property: "value"; value: contourModel.areaLevel }
                Binding {
                    target: levels.second
                    property: "value"
                    value: contourModel.areaLevelCount - contourModel.areaUpperLevel
                }
            }
        }
        CheckBox {
            objectName: "generateFeatureOperation"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Generate Feature Operation")
            checked: contourModel.generateFeatureOperation
            onToggled: contourModel.generateFeatureOperation = checked
        }
        PathList {
            Layout.fillWidth: true
            model: contourModel.pathListModel
        }
    }
}
