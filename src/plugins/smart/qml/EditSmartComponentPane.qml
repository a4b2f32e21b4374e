import QtQuick
import QtQuick.Controls
import vantrel

// The editor of one user component. For now it names the component it edits;
// the design canvas and its tables take its place.
Rectangle {
    id: pane
    objectName: "editSmartComponentPane"
    color: ui.paneBgColor

    property string name
    property var componentId

    Column {
        anchors.centerIn: parent
        spacing: 8
        Label {
            objectName: "editSmartComponentTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: pane.name
            font.pixelSize: 20
            font.bold: true
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Smart Component editor")
        }
    }
}
