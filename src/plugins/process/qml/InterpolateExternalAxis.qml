import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Gives the targets between key targets of a picked range external-axis
// values linear between their keys.
Rectangle {
    id: pane
    objectName: "interpolateExternalAxisPane"

    property alias paneModel: axisModel

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    InterpolateExternalAxisModel { id: axisModel }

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
            model: axisModel.targetRangeSelectionModel
            enableMidTarget: true
        }
        PushButton {
            objectName: "applyButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: qsTr("Apply")
            enabled: axisModel.targetRangeSelectionModel.targetCount > 2
            ToolTip.visible: hovered && !enabled
            ToolTip.text: qsTr("Pick a range of at least three targets")
            onClicked: {
                axisModel.interpolate()
                actionDialog.close()
            }
        }
    }
}
