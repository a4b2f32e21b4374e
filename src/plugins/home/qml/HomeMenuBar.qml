import QtQuick

// The "Home" tool group's bar: one tool per entry of the group's description,
// each usable while a station is open and saying why when it is not.
Rectangle {
    id: bar
    objectName: "homeMenuBar"
    color: ui.titlePageColor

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
