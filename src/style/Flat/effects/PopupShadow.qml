import QtQuick
import Qt5Compat.GraphicalEffects

DropShadow {
    horizontalOffset: 2
    verticalOffset: 2
    radius: 8
    samples: 17
    color: Qt.rgba(0, 0, 0, 0.3)
    transparentBorder: true
}
