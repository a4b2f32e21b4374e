import QtQuick
import Qt5Compat.GraphicalEffects

DropShadow {
    horizontalOffset: 2
    verticalOffset: 2
    radius: 8
    samples: 17
    color: Qt.rgba(0, 0, 0, 0.3)
    transparentBorder: true
    // Its source (the popup's plain face) changes only with its size:
    // blurred then, and drawn as it is in every other frame.
    cached: true
}
