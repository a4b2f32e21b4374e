import QtQuick

// The "Graphics" tool group: the host's bar of the group's tools, each
// enabled as the host's tool action of the same key says (and saying why
// when it is not) and triggering it; a tool may answer with a menu (the
// saved states), shown under it. Without a station every tool says it needs one.
Item {
    id: bar
    objectName: "graphicsMenuBar"

    Loader {
        anchors.fill: parent
        source: "qrc:/core/ToolGroupBar.qml"
        onLoaded: item.groupId = "Graphics"
    }
}
