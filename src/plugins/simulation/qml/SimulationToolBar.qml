import QtQuick
import QtQuick.Controls

// The "Simulation" tool group: one button per tool of the group, each
// enabled as the host's tool action of the same key says and triggering it.
// The whole bar waits for a station.
Item {
    id: bar
    objectName: "toolGroupBar_Simulation"
    property string groupId: "Simulation"
    readonly property int iconSize: Math.max(28, ui.toolbarImageSize)
    readonly property var tools: toolGroupDesc.getToolGroupDescModel("Simulation")
    enabled: vtlstation.stationOpen

    Row {
        anchors.fill: parent
        anchors.leftMargin: 6
        clip: true
        spacing: 2
        Repeater {
            objectName: "simulationTools"
            model: bar.tools
            delegate: AbstractButton {
                id: tool
                objectName: "toolButton_" + model.action
                required property var model
                text: model.name
                height: bar.height
                width: Math.max(bar.iconSize + 24, Math.min(120, label.implicitWidth + 12))
                hoverEnabled: true
                // Read with the revision, so a change of the action's state shows.
                enabled: vtl.revision >= 0 && vtl.isEnabled(model.action)
                opacity: enabled ? 1.0 : 0.4
                ToolTip.visible: hovered && model.tip !== ""
                ToolTip.text: model.tip
                ToolTip.delay: 600
                // Through the host's tool actions where there are any: a tool
                // may answer with a menu (the saved states), shown under it.
                onClicked: {
                    if (typeof toolActions !== "undefined" && toolActions !== null) {
                        toolActions.actionSource = tool
                        toolActions.trigger(model.action)
                    } else {
                        vtl.invoke(model.action)
                    }
                }
                background: Rectangle {
                    radius: ui.radius
                    color: tool.down ? ui.selectionColor : tool.hovered ? ui.hoverColor : "transparent"
                }
                contentItem: Column {
                    spacing: 2
                    topPadding: 4
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: tool.model.icon
                        sourceSize: Qt.size(width, height)
                        width: bar.iconSize
                        height: bar.iconSize
                    }
                    Text {
                        id: label
                        width: tool.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: tool.text
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: ui.textColor
                        font.pixelSize: ui.smallFontSize
                    }
                }
            }
        }
    }
}
