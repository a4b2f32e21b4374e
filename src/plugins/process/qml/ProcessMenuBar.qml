import QtQuick
import QtQuick.Controls
import plugin.process 1.0

// The "Process" tool group: the host's bar of the tools the menu bar model
// lets through. A click records the button as the action source and
// triggers the host's tool action of that name, which opens the tool's
// pane or menu.
Rectangle {
    id: bar
    objectName: "processMenuBar"
    property string tabName: "Process"
    readonly property bool hasTasks: typeof stationDataModel !== "undefined" && stationDataModel.hasTask === true
    readonly property int toolCount: toolBar.item ? toolBar.item.toolCount : 0

    enabled: typeof vtl !== "undefined" && vtl.stationLoaded === true
    color: ui.titlePageColor

    ProcessMenuBarModel { id: menuModel }

    Loader {
        id: toolBar
        anchors.fill: parent
        anchors.bottomMargin: 1
        source: "qrc:/core/ToolGroupBar.qml"
        onLoaded: {
            item.toolModel = menuModel
            item.groupId = bar.tabName
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.separatorLineColor
    }
}
