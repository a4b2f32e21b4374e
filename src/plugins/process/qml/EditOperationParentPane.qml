import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// Picks a new parent compound operation for one operation in the object
// tree, or clears it; OK moves the operation in one undo step.
Rectangle {
    id: pane
    objectName: "editOperationParentPane"

    property alias paneModel: parentModel

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin
    color: ui.paneBgColor

    EditOperationParentModel { id: parentModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Parent Operation")
        }
        SelectionInput {
            id: input
            objectName: "parentOperation"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            text: parentModel.parentOperationName
            checked: true
            clearBtnVisible: true
            onCheckedChanged: parentModel.setInputChecked(checked)
            onClearBtnClicked: parentModel.clearParent()
            Component.onCompleted: parentModel.setInputChecked(checked)
        }
        PushButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: ui.paneRightMargin
            text: qsTr("OK")
            enabled: parentModel.enable
            onClicked: {
                parentModel.apply()
                actionDialog.close()
            }
        }
    }
}
