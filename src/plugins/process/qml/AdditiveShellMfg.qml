import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// The "Additive Shell Manufacture" page: only the build body, picked in the
// object tree while its input is checked.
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
