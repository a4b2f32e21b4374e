import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vantrel
import plugin.process 1.0

// One operation's name and kind, read only; the dialog's own close button
// closes it.
Rectangle {
    id: pane
    objectName: "operationPropertyPane"

    property alias paneModel: propertyModel

    implicitWidth: 500
    implicitHeight: column.implicitHeight + ui.paneTopMargin + ui.paneBottomMargin
    color: ui.paneBgColor

    OperationPropertyModel { id: propertyModel }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ui.paneTopMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Operation Name") + ":"
        }
        TTextField {
            objectName: "operationNameField"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            readOnly: true
            text: propertyModel.operationName
        }
        EditPaneText {
            Layout.leftMargin: ui.paneLeftMargin
            text: qsTr("Type") + ":"
        }
        TTextField {
            objectName: "operationTypeField"
            Layout.fillWidth: true
            Layout.leftMargin: ui.paneLeftMargin
            Layout.rightMargin: ui.paneRightMargin
            readOnly: true
            text: propertyModel.operationType
        }
    }
}
