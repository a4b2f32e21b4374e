import QtQuick
import QtQuick.Controls

// The "Exporter" tool group: one button per tool the tool-group registry
// describes for it, each triggering its named action.
Pane {
    id: bar
    objectName: "exporterMenuBar"
    padding: 0
    background: null
    property string groupId: "Exporter"
    readonly property int iconSize: Math.max(28, ui.toolbarImageSize)
    readonly property bool simpleMode: toolgroupBarModel.simpleMode

    Row {
        x: ui.menubarLeftMargin
        height: parent.height
        spacing: ui.menubarMargin
        Repeater {
            model: toolGroupDesc.getToolGroupDescModel(bar.groupId)
            delegate: ToolButton {
                id: toolBarBtn
                objectName: model.action
                required property var model
                text: model.name
                height: bar.height
                width: Math.max(bar.iconSize + 24, Math.min(120, label.implicitWidth + 12))
                enabled: vtl.revision >= 0 && vtl.isEnabled(model.action)
                opacity: enabled ? 1.0 : 0.55
                hoverEnabled: true
                ToolTip.visible: hovered && model.tip !== ""
                ToolTip.text: model.tip
                ToolTip.delay: 600
                onClicked: vtl.invoke(model.action)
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
