import QtQuick
import QtQuick.Templates as T

T.Button {
    id: _button

    implicitWidth: 80
    implicitHeight: 30
    padding: 0

    contentItem: Text {
        text: _button.text
        font: _button.font
        color: _button.enabled ? "#DDDDDD" : "#676767"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 30
        color: _button.pressed ? "#6F6F6F" : "#535353"
        border.width: 1
        border.color: enabled ? "#747474" : "#676767"
        radius: 4
    }
}
