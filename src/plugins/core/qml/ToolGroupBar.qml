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
    // A plug-in's bar may show its own filtered list of the group's tools.
    property var toolModel: null
    readonly property var tools: toolModel !== null ? toolModel
                                 : groupId !== "" ? toolGroupDesc.getToolGroupDescModel(groupId) : null
    readonly property int toolCount: toolRepeater.count
    readonly property bool simpleMode: toolgroupBarModel.simpleMode
    readonly property bool hasToolActions: toolActions !== null

    // A group with more tools than the window is wide scrolls sideways (the
    // wheel or the bar below the tools), so that none is out of reach.
    Flickable {
        id: strip
        objectName: "toolGroupStrip"
        anchors.fill: parent
        anchors.leftMargin: ui.menubarLeftMargin
        clip: true
        contentWidth: toolRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        // Drawn as the panes' scroll bars are: the style's own thin line
        // hardly shows on the bar's colour, and there is more to see.
        ScrollBar.horizontal: ScrollBar {
            objectName: "toolGroupScrollBar"
            policy: strip.contentWidth > strip.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            padding: 1
            contentItem: Rectangle {
                implicitHeight: ui.paneScrollBarWidth
                radius: ui.paneScrollBarRadius
                color: ui.paneScrollBarColor
            }
        }
        WheelHandler {
            enabled: strip.interactive
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                const step = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, strip.contentX - step))
            }
        }

        Row {
            id: toolRow
            height: strip.height
            spacing: ui.menubarMargin
            Repeater {
                id: toolRepeater
                objectName: "toolGroupTools"
                model: bar.tools
                // The wrapper takes the hover, so a disabled tool still says why.
                delegate: Item {
                    id: slot
                    required property var model
                    // The host's tool action of this tool, when the host has them.
                    readonly property var action: bar.hasToolActions ? toolActions.action(model.action) : null
                    height: bar.height
                    width: toolBarBtn.width
                    HoverHandler { id: hover }
                    ToolTip.visible: hover.hovered && ToolTip.text !== ""
                                     && !(bar.hasToolActions && toolActions.menuOpenUnder === toolBarBtn)
                    ToolTip.delay: 600
                    // Read by the revision, so a reason follows the tool's state.
                    readonly property string why: toolBarBtn.enabled || !bar.hasToolActions || toolActions.revision < 0 ? ""
                                                  : toolActions.disabledReason(slot.model.action)
                    ToolTip.text: why === "" ? slot.model.tip
                                             : (slot.model.tip !== "" ? slot.model.tip + "\n" : "") + why

                    AbstractButton {
                        id: toolBarBtn
                        objectName: model.action
                        readonly property var model: slot.model
                        text: model.name
                        hoverEnabled: true
                        height: bar.height
                        width: Math.max(bar.iconSize + 24, Math.min(120, label.implicitWidth + 12))
                        enabled: slot.action ? slot.action.enabled
                                             : vtl.revision >= 0 && vtl.isEnabled(vtl.toolAction(model.action))
                        checkable: slot.action ? slot.action.checkable : false
                        opacity: enabled ? 1.0 : 0.4
                        onClicked: {
                            if (slot.action) {
                                toolActions.actionSource = toolBarBtn
                                slot.action.trigger()
                            } else {
                                vtl.invoke(vtl.toolAction(model.action))
                            }
                        }
                        background: Rectangle {
                            radius: ui.radius
                            color: toolBarBtn.down ? ui.selectionColor : toolBarBtn.hovered ? ui.hoverColor : "transparent"
                        }
                        contentItem: Column {
                            spacing: 2
                            topPadding: 4
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                source: toolBarBtn.model.icon
                                sourceSize: Qt.size(width, height)
                                width: bar.iconSize
                                height: bar.iconSize
                            }
                            Text {
                                id: label
                                visible: !bar.simpleMode
                                width: toolBarBtn.width - 8
                                anchors.horizontalCenter: parent.horizontalCenter
                                horizontalAlignment: Text.AlignHCenter
                                text: toolBarBtn.text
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
    }
}
