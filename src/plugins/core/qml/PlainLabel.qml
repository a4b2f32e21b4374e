import QtQuick

Text {
    color: ui.textColor
    font.pixelSize: ui.fontSize
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
