import QtQuick

// The event log panel; it lists the station's events once the log lands.
Rectangle {
    objectName: "eventLogView"
    color: ui.panelColor
    Text {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 10
        text: qsTr("No events")
        textFormat: Text.PlainText
        color: ui.textDimColor
        font.pixelSize: ui.smallFontSize
    }
}
