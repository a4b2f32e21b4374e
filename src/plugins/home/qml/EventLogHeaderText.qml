import QtQuick

Text {
    anchors.verticalCenter: parent.verticalCenter
    textFormat: Text.PlainText
    color: ui.contentTextColor
    font.pixelSize: ui.fontSize
}
