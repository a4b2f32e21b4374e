import QtQuick

// The "Process" tool group: the group's tools as the tool-group registry
// holds them, each triggering its named action, over the title page colour
// with a line below.
Rectangle {
    id: bar
    objectName: "processMenuBar"
    property string groupId: "Process"
    property string tabName
    readonly property bool hasTasks: typeof stationDataModel !== "undefined" && stationDataModel.hasTask === true
    color: ui.titlePageColor
    enabled: typeof vtl.stationLoaded === "undefined" || vtl.stationLoaded

    Loader {
        objectName: "processTools"
        anchors.fill: parent
        anchors.bottomMargin: 1
        source: "qrc:/core/ToolGroupBar.qml"
        onLoaded: item.groupId = bar.groupId
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.separatorLineColor
    }
}
