import QtQuick
import QtQuick.Controls

// A text button that shows, while its user keeps `isExpanded` set, that
// what it opened is still open.
Button {
    id: expandButton

    property color buttonColor: "#535353"
    property bool isExpanded: false

    hoverEnabled: true
    height: ui.paneButtonHeight
    implicitHeight: ui.paneButtonHeight
    width: ui.paneButtonWidth
    implicitWidth: ui.paneButtonWidth
    padding: 0

    contentItem: Text {
        text: expandButton.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: ui.contentTextColor
    }

    background: Rectangle {
        radius: 4
        border.width: 1
        border.color: "#747474"
        color: expandButton.isExpanded ? "#636363" : expandButton.buttonColor
    }
}
