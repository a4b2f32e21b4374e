import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Slerps the orientations of the targets between key targets of a picked
// range, optionally keeping one axis of each target's frame.
Rectangle {
    id: pane
    objectName: "interpolateTargetOrientationPane"

    property alias paneModel: orientModel
    readonly property bool rangeReady: orientModel.targetRangeSelectionModel.targetCount > 2

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    InterpolateTargetOrientationModel { id: orientModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        // It sizes itself to its rows and has no implicit height.
        TargetRangeSelection {
            id: range
            objectName: "targetRange"
            Layout.fillWidth: true
            Layout.preferredHeight: range.height
            model: orientModel.targetRangeSelectionModel
            enableMidTarget: true
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Fixed Axis")
        }
        RowLayout {
            Layout.leftMargin: ui.paneLeftMargin
            ButtonGroup { id: axes }
            Repeater {
                model: [qsTr("None"), "X", "Y", "Z"]
                TRadioButtonEx2 {
                    required property string modelData
                    required property int index
                    objectName: "fixedAxis" + index
                    text: modelData
                    checked: index === 0
                    ButtonGroup.group: axes
                    onCheckedChanged: if (checked) orientModel.fixedAxis = index
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            PushButton {
                objectName: "previewButton"
                text: qsTr("Preview")
                enabled: pane.rangeReady
                ToolTip.visible: hovered && !enabled
                ToolTip.text: qsTr("Pick a range of at least three targets")
                onClicked: orientModel.preview()
            }
            PushButton {
                objectName: "applyButton"
                text: qsTr("Apply")
                enabled: pane.rangeReady
                onClicked: {
                    orientModel.interpolate()
                    actionDialog.close()
                }
            }
        }
    }
}
