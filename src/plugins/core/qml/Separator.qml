import QtQuick

// A one-pixel line between the window's areas.
Rectangle {
    color: ui.borderColor
    implicitWidth: 1
    implicitHeight: 1
}
