import QtQuick

// The label of a pane's control: one font pixel size tall, grey while it or
// an ancestor is disabled.
Text {
    id: editPaneText

    property color textColor: ui.contentTextColor

    textFormat: Text.PlainText
    height: font.pixelSize
    verticalAlignment: Text.AlignVCenter
    color: enabled ? textColor : ui.disabledTextColor
}
