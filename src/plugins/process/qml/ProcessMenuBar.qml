import QtQuick
import QtQuick.Controls
import plugin.process 1.0

// The "Process" tool group: one button per tool the menu bar model lets
// through. A click records the button as the action source and triggers the
// host's tool action of that name, which opens the tool's pane or menu.
Rectangle {
    id: bar
    objectName: "processMenuBar"
    property string tabName: "Process"
    readonly property bool hasTasks: typeof stationDataModel !== "undefined" && stationDataModel.hasTask === true
    readonly property int iconSize: Math.max(28, ui.toolbarImageSize)
    readonly property bool simpleMode: typeof toolgroupBarModel !== "undefined" && toolgroupBarModel.simpleMode === true
    readonly property bool hasToolActions: typeof toolActions !== "undefined" && toolActions !== null
    readonly property int toolCount: tools.count

    color: ui.titlePageColor
    enabled: vtlstation.stationOpen

    ProcessMenuBarModel { id: menuModel }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: typeof ui.menubarLeftMargin === "number" ? ui.menubarLeftMargin : 6
        height: parent.height - 1
        spacing: typeof ui.menubarMargin === "number" ? ui.menubarMargin : 2
        Repeater {
            id: tools
            model: menuModel
            delegate: ToolButton {
                id: tool
                objectName: model.action
                required property var model
                text: model.name
                height: parent.height
                width: Math.max(bar.iconSize + 24, Math.min(120, label.implicitWidth + 12))
                enabled: bar.hasToolActions && toolActions.revision >= 0 && toolActions.isEnabled(model.action)
                checkable: bar.hasToolActions && toolActions.isCheckable(model.action)
                opacity: enabled ? 1.0 : 0.55
                hoverEnabled: true
                ToolTip.visible: hovered && model.tip !== ""
                ToolTip.text: model.tip
                ToolTip.delay: 600
                onClicked: {
                    toolActions.actionSource = tool
                    toolActions.trigger(model.action)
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
                        visible: !bar.simpleMode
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

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ui.separatorLineColor
    }
}
