import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Additive Shell Manufacture" page: only the build body, picked in the
// object tree while its input is checked. The kind makes no paths, which
// the page says before anything is picked.
Rectangle {
    id: pane
    objectName: "additiveShellMfgPane"

    property alias paneModel: shellModel

    implicitWidth: 360
    implicitHeight: column.implicitHeight + ui.paneUnderControlMargin
    color: ui.paneBgColor

    AdditiveShellMfgModel { id: shellModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: ui.paneUnderControlMargin

        Text {
            objectName: "shellNoPaths"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            Layout.topMargin: ui.paneUnderControlMargin
            visible: text !== ""
            text: shellModel.generateHint
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: ui.textColor
            font.pixelSize: 12
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Build Geometry")
        }
        SelectionInput {
            objectName: "buildBodyInput"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            clearBtnVisible: true
            text: shellModel.buildBodyName !== "" ? shellModel.buildBodyName : qsTr("Pick a body in the tree")
            onCheckedChanged: shellModel.setBuildBodyInputChecked(checked)
            onClearBtnClicked: shellModel.clearBuildBody()
        }
    }
}
