import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Edits one feature operation's centre, direction and dimensions; "Modify"
// regenerates its path in one undo step and leaves the pane open.
Rectangle {
    id: pane
    objectName: "featureOperationPane"

    property alias paneModel: featureModel

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    FeatureOperationModel { id: featureModel }

    ButtonGroup { id: pickGroup }

    // One dimension: written only when it is a usable length that differs.
    component Dimension: RowLayout {
        id: row
        property alias text: label.text
        property string key: ""
        property bool allowZero: false
        Layout.fillWidth: true
        Layout.leftMargin: ui.paneLeftMargin
        Layout.rightMargin: ui.paneRightMargin
        EditPaneText { id: label; Layout.fillWidth: true }
        TSpinBox {
            objectName: row.key
            Layout.preferredWidth: 160
            from: 0
            to: 100000
            decimals: 2
            value: featureModel[row.key]
            onValueChanged: {
                const usable = row.allowZero ? value >= 0 : value > 0
                if (usable && !vtl.fuzzyEqual(featureModel[row.key], value))
                    featureModel[row.key] = value
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Center")
        }
        SelectReferenceFrame {
            objectName: "featureReferenceFrame"
            Layout.fillWidth: true
            referenceFrameModel: featureModel.referenceFrameModel
            group: pickGroup
        }
        PoseEditor {
            id: centerEditor
            objectName: "featureCenterEditor"
            Layout.fillWidth: true
            model: featureModel.centerPoseModel
            alignmentVisible: false
            group: pickGroup
        }
        CheckBox {
            objectName: "counterClockwise"
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Counter-clockwise")
            checked: featureModel.isCCW
            onClicked: if (checked !== featureModel.isCCW) featureModel.isCCW = checked
        }
        Dimension {
            visible: featureModel.shapeType === "circle" || featureModel.shapeType === "slot"
            text: qsTr("Diameter")
            key: "diameter"
        }
        Dimension {
            visible: featureModel.shapeType === "slot"
            text: qsTr("Line length")
            key: "lineLength"
        }
        Dimension {
            visible: featureModel.shapeType === "rectangle"
            text: qsTr("Long edge")
            key: "longEdge"
        }
        Dimension {
            visible: featureModel.shapeType === "rectangle"
            text: qsTr("Short edge")
            key: "shortEdge"
        }
        Dimension {
            visible: featureModel.shapeType === "rectangle"
            text: qsTr("Corner radius")
            key: "cornerRadius"
            allowZero: true
        }
        Dimension {
            visible: featureModel.shapeType === "regular_polygon"
            text: qsTr("Side length")
            key: "sideLength"
        }
        PushButton {
            objectName: "modifyButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: qsTr("Modify")
            onClicked: featureModel.apply(centerEditor.pos, centerEditor.quaternion)
        }
    }
}
