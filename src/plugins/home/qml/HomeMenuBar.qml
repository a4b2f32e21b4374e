import QtQuick

// The "Home" tool group's bar: one tool per entry of the group's description,
// usable while a station is open.
Rectangle {
    id: bar
    objectName: "homeMenuBar"
    color: ui.panelColor
    enabled: vtlstation.stationOpen
    opacity: enabled ? 1.0 : 0.6

    Loader {
        anchors.fill: parent
        anchors.bottomMargin: 1
        source: "qrc:/core/ToolGroupBar.qml"
        onLoaded: item.groupId = "Home"
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.borderColor
    }
}
