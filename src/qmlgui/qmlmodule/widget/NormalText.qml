import QtQuick

// The ordinary caption and value text of the panes: as many font pixel
// sizes tall as it has lines, grey while it or an ancestor is disabled.
Text {
    id: normalText

    property color textColor: ui.contentTextColor

    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    height: font.pixelSize * lineCount
    color: enabled ? textColor : ui.disabledTextColor
}
