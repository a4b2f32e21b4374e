import QtQuick
import QtQuick.Controls

// A flat radio box whose checked state is a light-grey fill with black text.
RadioButton {
    id: radio

    width: label.width + 20
    height: ui.paneSingleLineControlHeight
    padding: 0
    indicator: null

    contentItem: Rectangle {
        id: box

        readonly property bool lit: radio.enabled && radio.checked

        color: box.lit ? "#C0C0C0" : "#535353"
        border.width: 1
        border.color: box.lit ? "#C0C0C0" : "#6F6F6F"

        Text {
            id: label
            objectName: "label"
            anchors.centerIn: parent
            text: radio.text
            textFormat: Text.PlainText
            color: !radio.enabled ? "#676767" : radio.checked ? "black" : "white"
        }
    }
}
