import QtQuick
import Flat

Text {
    height: font.pixelSize * lineCount
    verticalAlignment: Text.AlignVCenter
    color: enabled ? Flat.textColor : Flat.disabledTextColor
}
