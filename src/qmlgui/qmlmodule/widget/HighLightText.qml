import QtQuick

// A bold one-line title in the theme's white; it keeps its colour when disabled.
Text {
    id: highLightText

    property color textColor: ui.whiteTextColor

    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    height: font.pixelSize
    color: textColor
    font.weight: Font.Bold
}
