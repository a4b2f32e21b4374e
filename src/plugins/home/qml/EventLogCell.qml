import QtQuick

// A text cell of an event-log row. Titles carry names from station data:
// never markup.
Text {
    height: 24
    leftPadding: 6
    rightPadding: 4
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    color: ui.contentTextColor
    font.pixelSize: ui.fontSize
}
