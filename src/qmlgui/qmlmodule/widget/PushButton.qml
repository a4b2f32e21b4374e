import QtQuick
import QtQuick.Controls

// The panes' text button. A click first takes the focus, so a field being
// edited commits before the user's handler runs.
Button {
    id: control

    property color buttonColor: "#535353"

    hoverEnabled: true
    height: ui.paneButtonHeight
    implicitHeight: ui.paneButtonHeight
    implicitWidth: ui.paneButtonWidth
    padding: 0

    contentItem: Text {
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? ui.contentTextColor : "#676767"
    }

    background: Rectangle {
        radius: 4
        border.width: 1
        border.color: control.enabled ? "#747474" : "#676767"
        color: (control.enabled && control.hovered) ? "#6F6F6F" : control.buttonColor
    }

    onClicked: forceActiveFocus()
}
