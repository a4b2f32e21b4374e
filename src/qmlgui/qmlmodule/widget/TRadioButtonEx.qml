import QtQuick
import QtQuick.Controls

// A radio button drawn as a flat box with its text centred; a row of them
// is a segmented switch.
RadioButton {
    id: radio

    width: label.width + 20
    height: ui.paneSingleLineControlHeight
    padding: 0
    indicator: null

    contentItem: Rectangle {
        color: radio.checked ? "#303030" : "#535353"
        border.width: 1
        border.color: "#6F6F6F"

        Text {
            id: label
            objectName: "label"
            anchors.centerIn: parent
            text: radio.text
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            color: label.enabled ? ui.contentTextColor : ui.disabledTextColor
        }
    }
}
