import QtQuick
import QtQuick.Controls

// The "Modeling" tool group: the host's bar of the tools the tool-group
// registry describes for it. A click records the button as the action
// source and triggers the host's tool action of that name, which opens the
// tool's pane or menu.
Rectangle {
    id: bar
    objectName: "modelingMenuBar"
    property string tabName: "Modeling"
    property string groupId: "Modeling"
    readonly property int toolCount: tools.item ? tools.item.toolCount : 0

    // Nothing to model without a station.
    enabled: vtl.stationLoaded
    color: ui.titlePageColor

    Loader {
        id: tools
        anchors.fill: parent
        anchors.bottomMargin: 1
        source: "qrc:/core/ToolGroupBar.qml"
        onLoaded: item.groupId = bar.groupId
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.separateLineColor
    }
}
