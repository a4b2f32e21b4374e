import QtQuick
import QtQuick.Controls

// A one-line caption of the caller's width, cut at the right, that shows its
// whole text (or `hoverText`) in a tip right below it while hovered.
Text {
    id: richText

    property alias hoverText: tip.text
    property bool hovered: hoverArea.mouseHovered

    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    height: font.pixelSize
    color: ui.contentTextColor
    elide: Text.ElideRight

    MouseArea {
        id: hoverArea

        property bool mouseHovered: false

        anchors.fill: parent
        hoverEnabled: true
        onEntered: mouseHovered = true
        onExited: mouseHovered = false
    }

    ToolTip {
        id: tip
        objectName: "tip"
        parent: richText
        x: 0
        y: richText.height
        visible: richText.hovered
        text: richText.text
    }
}
