import QtQuick
import QtQuick.Controls

// The menu bar of a tool group that brings no bar of its own: the group's
// tools as the tool-group registry holds them (built in or as the user
// arranged them), each triggering its named action.
Item {
    id: bar
    objectName: "toolGroupBar_" + groupId
    property string groupId
    readonly property int iconSize: Math.max(28, ui.toolbarImageSize)
    readonly property var tools: groupId !== "" ? toolGroupDesc.getToolGroupDescModel(groupId) : null

    Row {
        anchors.fill: parent
        anchors.leftMargin: 6
        clip: true
        spacing: 2
        Repeater {
            objectName: "toolGroupTools"
            model: bar.tools
            delegate: AbstractButton {
                id: tool
                objectName: "toolButton_" + model.action
                required property var model
                text: model.name
                height: bar.height
                width: Math.max(bar.iconSize + 24, Math.min(120, label.implicitWidth + 12))
                hoverEnabled: true
                readonly property string namedAction: vtl.toolAction(model.action)
                // Keys with a menu of panes or a file to ask for in the host's
                // tool actions open it.
                readonly property bool opensMenu: typeof toolActions !== "undefined" && toolActions !== null
                                                  && (toolActions.menus[model.action] !== undefined
                                                      || toolActions.fileDialogs[model.action] !== undefined)
                opacity: tool.enabled && vtl.revision >= 0 && (opensMenu ? toolActions.isEnabled(model.action)
                                                         : vtl.isEnabled(namedAction)) ? 1.0 : 0.55
                ToolTip.visible: hovered && model.tip !== ""
                ToolTip.text: model.tip
                ToolTip.delay: 600
                onClicked: {
                    if (opensMenu) {
                        toolActions.actionSource = tool
                        toolActions.trigger(model.action)
                    } else {
                        vtl.invoke(namedAction)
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
