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

    // A level count from 0 to the number of area levels.
    component LevelRow: RowLayout {
        id: row
        property alias text: label.text
        property string key: ""
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        enabled: !contourModel.isMultipleOperationEdit
        EditPaneText { id: label; Layout.preferredWidth: 160 }
        TSpinBox {
            objectName: row.key
            Layout.fillWidth: true
            from: 0
            to: Math.max(0, contourModel.areaLevelCount)
            decimals: 0
            step: 1
            value: contourModel[row.key]
            onValueChanged: {
                if (contourModel[row.key] !== value) {
                    contourModel[row.key] = value
                    contourModel.updatePathList()
                }
            }
        }
    }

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
                enabled: contourModel.validWireCount > 0 && !contourModel.isMultipleOperationEdit
                onClicked: contourModel.addFaceContours()
            }
            PushButton {
                objectName: "reversePathDirection"
                Layout.preferredWidth: 160
                text: qsTr("Reverse Direction")
                enabled: contourModel.validWireCount > 0 && !contourModel.isMultipleOperationEdit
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
        LevelRow { text: qsTr("Smallest Levels Left Out"); key: "areaLevel" }
        LevelRow { text: qsTr("Largest Levels Left Out"); key: "areaUpperLevel" }
        EditPaneText {
            objectName: "wireCountText"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("%1 of %2 area levels, %3 wires").arg(contourModel.areaLevelCount - contourModel.areaLevel
                                                             - contourModel.areaUpperLevel)
                  .arg(contourModel.areaLevelCount).arg(contourModel.validWireCount)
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
